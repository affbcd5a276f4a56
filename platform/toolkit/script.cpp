#include "platform/toolkit/script.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/user_text.h"
#include "platform/window.h"

namespace {

// Each command's name, how many arguments follow it and the usage shown when the count is off.
struct CommandForm {
    const char* name;
    ScriptOp op;
    std::size_t arguments;
    const char* usage;
};

// An entry's argument count plus one for the name must fit in Words::kKept, because ParseCommand
// reads the arguments from the words kept. With three arguments, expect-pixel fills all four
// places.
constexpr CommandForm kCommands[] = {
    {"seed", ScriptOp::Seed, 1, "seed N"},
    {"wait", ScriptOp::Wait, 1, "wait MS"},
    {"at", ScriptOp::At, 1, "at MS"},
    {"press", ScriptOp::Press, 2, "press X Y"},
    {"release", ScriptOp::Release, 0, "release"},
    {"tap", ScriptOp::Tap, 2, "tap X Y"},
    {"keydown", ScriptOp::KeyDown, 1, "keydown KEY"},
    {"keyup", ScriptOp::KeyUp, 1, "keyup KEY"},
    {"set", ScriptOp::Set, 2, "set NAME VALUE"},
    {"expect", ScriptOp::Expect, 2, "expect NAME VALUE"},
    {"expect-pixel", ScriptOp::ExpectPixel, 3, "expect-pixel X Y RRGGBB"},
    {"expect-timer", ScriptOp::ExpectTimer, 2, "expect-timer ID running|stopped"},
    {"expect-ended", ScriptOp::ExpectEnded, 0, "expect-ended"},
    {"board", ScriptOp::Board, 0, "board (then the rows of the board)"},
    {"screenshot", ScriptOp::Screenshot, 1, "screenshot FILE"},
    {"dump", ScriptOp::Dump, 1, "dump FILE"},
};

struct KeyName {
    const char* name;
    unsigned key;
};

// Windows virtual-key codes. The names are matched in capitals only.
constexpr KeyName kKeys[] = {
    {"LEFT", 0x25}, {"UP", 0x26}, {"RIGHT", 0x27}, {"DOWN", 0x28}, {"RETURN", 0x0D},
};

// The reason a command was rejected; the caller adds file and line. A board's rows follow
// its command, so an error in one of them is that many lines further down. Each step of the
// reader returns false with its fault filled in (no exceptions: the web edition then carries
// no unwinding library).
struct LineError {
    std::string message;
    int linesFurther = 0;
};

bool Fail(LineError* fault, std::string message, int linesFurther = 0) {
    *fault = {std::move(message), linesFurther};
    return false;
}

// The words of a line that passed CheckBytes, up to a '#': runs of anything but spaces and
// tabs. No command has more than kKept; the rest are only counted.
struct Words {
    // The words are views into the line, so they may be used only while its text lives.
    static constexpr std::size_t kKept = 4;
    std::string_view word[kKept];
    std::size_t count = 0;
};

Words SplitWords(std::string_view line) {
    // A '#' starts a comment even inside a word: "tap 3 4#x" has the words tap, 3 and 4. A file
    // name in a script can therefore hold neither a '#' nor a space.
    line = line.substr(0, line.find('#'));
    Words words;
    std::size_t start = 0;
    while ((start = line.find_first_not_of(" \t", start)) != std::string_view::npos) {
        // The last word has no blank after it; the search then gives npos, which is brought down
        // to the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        if (words.count < Words::kKept) {
            words.word[words.count] = line.substr(start, end - start);
        }
        // Words past the fourth are counted too, so that ExpectArguments notices a line with too
        // many.
        ++words.count;
        start = end;
    }
    return words;
}

// Taking off the '\r' lets files with Windows line ends read like others. Board rows pass through
// here as well, so blanks at the end of a row do not count towards its length.
std::string_view StripLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

// A byte that has no place in a script's text: a control character other than the tab. Shown
// by its value and column, never raw.
bool CheckBytes(std::string_view line, LineError* fault) {
    if (std::string problem = ControlByteFault(line); !problem.empty()) {
        return Fail(fault, std::move(problem));
    }
    return true;
}

// The text must be used up to its end: "12a", " 12" and "+12" fail, and so does a number too big
// for the type. After a failure *out may still have changed ("12a" leaves 12), so only the result
// tells whether it may be used.
template <typename Int>
bool ParseWhole(std::string_view text, Int* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// A whole number from 0 to highest, by the rule of every edition's command line, or an error
// naming the command.
template <typename Int>
bool NumberArgument(std::string_view command, std::string_view text, Int* out, LineError* fault,
                    std::uint64_t highest = std::numeric_limits<std::uint64_t>::max()) {
    const std::optional<std::uint64_t> value = WholeNumber(text, 0, highest);
    if (!value) {
        return Fail(fault, std::string(command) + ": " + NotAWholeNumber(text, 0, highest));
    }
    *out = static_cast<Int>(*value);
    return true;
}

bool ExpectArguments(const Words& words, std::size_t count, const char* usage, LineError* fault) {
    if (words.count != count + 1) {
        return Fail(fault, std::string("usage: ") + usage);
    }
    return true;
}

bool KeyArgument(std::string_view command, std::string_view text, std::uint8_t* out,
                 LineError* fault) {
    for (const KeyName& key : kKeys) {
        if (text == key.name) {
            *out = static_cast<std::uint8_t>(key.key);
            return true;
        }
    }
    std::int64_t value = 0;
    if (ParseWhole(text, &value) && value >= 0 && value <= 255) {
        *out = static_cast<std::uint8_t>(value);
        return true;
    }
    return Fail(fault, std::string(command) + ": unknown key " + QuotedPiece(text) +
                           " (LEFT, UP, RIGHT, DOWN, RETURN or a number from 0 to 255)");
}

bool ColourArgument(std::string_view text, std::uint32_t* rgb, LineError* fault) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *rgb, 16);
    if (text.size() != 6 || ec != std::errc() || ptr != end) {
        return Fail(fault, "expect-pixel: " + QuotedPiece(text) + " is not a colour RRGGBB");
    }
    return true;
}

bool FieldArgument(const ScriptWorld& world, std::string_view text, FieldRef* ref,
                   LineError* fault) {
    std::string error;
    if (world.fields == nullptr || !ResolveField(*world.fields, text, ref, &error)) {
        return Fail(fault, world.fields == nullptr ? "no fields to reach" : error);
    }
    return true;
}

bool ValueArgument(std::string_view command, const FieldRef& ref, std::string_view text,
                   std::int64_t* value, LineError* fault) {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    const std::string name = FieldName(ref);
    // A handle can be checked by its number, never written.
    const bool checkedHandle = ref.field->type == FieldType::Handle && command == "expect";
    if (checkedHandle) {
        highest = std::numeric_limits<std::uint32_t>::max();
    } else if (!FieldRange(ref.field->type, &lowest, &highest)) {
        const char* kind = ref.field->type == FieldType::Rect ? "rectangle" : "handle";
        return Fail(fault,
                    std::string(command) + ": '" + name + "' is a " + kind + ", not a number");
    }
    if (!ParseWhole(text, value)) {
        return Fail(fault,
                    std::string(command) + ": " + QuotedPiece(text) + " is not a whole number");
    }
    if (*value < lowest || *value > highest) {
        return Fail(fault, std::string(command) + ": " + std::to_string(*value) +
                               " is out of range for '" + name + "' (" + std::to_string(lowest) +
                               " to " + std::to_string(highest) + ")");
    }
    return true;
}

// Parses one command line into the script; a board's rows are taken by the caller.
bool ParseCommand(const Words& words, const ScriptWorld& world, Script* script,
                  ScriptCommand* command, LineError* fault) {
    const std::string_view name = words.word[0];
    const CommandForm* form = nullptr;
    for (const CommandForm& entry : kCommands) {
        if (name == entry.name) {
            form = &entry;
        }
    }
    if (form == nullptr) {
        return Fail(fault, "unknown command " + QuotedPiece(name));
    }
    command->op = form->op;
    if (!ExpectArguments(words, form->arguments, form->usage, fault)) {
        return false;
    }
    const std::string_view* argument = &words.word[1];
    switch (command->op) {
        case ScriptOp::Seed:
            return NumberArgument(name, argument[0], &command->number, fault);
        case ScriptOp::Wait:
        case ScriptOp::At:
            return NumberArgument(name, argument[0], &command->number, fault,
                                  std::numeric_limits<std::int64_t>::max());
        case ScriptOp::Press:
        case ScriptOp::Tap:
            return NumberArgument(name, argument[0], &command->x, fault, 0xFFFF) &&
                   NumberArgument(name, argument[1], &command->y, fault, 0xFFFF);
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            return KeyArgument(name, argument[0], &command->key, fault);
        case ScriptOp::Set:
        case ScriptOp::Expect: {
            FieldRef field;
            std::int64_t value = 0;
            if (!FieldArgument(world, argument[0], &field, fault) ||
                !ValueArgument(name, field, argument[1], &value, fault)) {
                return false;
            }
            command->number = script->AddFieldValue(field, value);
            return true;
        }
        case ScriptOp::ExpectPixel:
            return NumberArgument(name, argument[0], &command->x, fault, kClientWidth - 1) &&
                   NumberArgument(name, argument[1], &command->y, fault, kClientHeight - 1) &&
                   ColourArgument(argument[2], &command->rgb, fault);
        case ScriptOp::ExpectTimer:
            if (!NumberArgument(name, argument[0], &command->number, fault)) {
                return false;
            }
            if (argument[1] != "running" && argument[1] != "stopped") {
                return Fail(fault, "expect-timer: expected 'running' or 'stopped', got " +
                                       QuotedPiece(argument[1]));
            }
            command->running = argument[1] == "running";
            return true;
        case ScriptOp::Screenshot:
        case ScriptOp::Dump:
            command->number = script->AddPath(argument[0]);
            return true;
        case ScriptOp::Release:
        case ScriptOp::ExpectEnded:
        case ScriptOp::Board:
            return true;  // no arguments
    }
    return true;
}

// Checks the rows of a board fixture taken after its command.
bool CheckBoardRows(const std::vector<std::string>& rows, const ScriptWorld& world,
                    LineError* fault) {
    const auto columns = static_cast<std::size_t>(world.board.columns);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int further = 1 + static_cast<int>(row);
        if (!CheckBytes(rows[row], fault)) {
            fault->linesFurther = further;
            return false;
        }
        if (rows[row].size() != columns) {
            return Fail(fault,
                        "board row has " + std::to_string(rows[row].size()) +
                            " characters, expected " + std::to_string(columns),
                        further);
        }
    }
    int badRow = -1;
    const std::string problem = world.checkBoard ? world.checkBoard(rows, &badRow) : "";
    if (!problem.empty()) {
        return Fail(fault, problem, 1 + badRow);
    }
    return true;
}

std::string Located(const std::string& fileName, int line, const std::string& message) {
    return fileName + ":" + std::to_string(line) + ": " + message;
}

// Takes a script's lines one by one into its commands.
class ScriptParser {
 public:
    // The world is kept by reference and must live as long as the parser.
    ScriptParser(const std::string& fileName, const ScriptWorld& world) : world_(world) {
        script_.fileName = fileName;
    }

    bool Line(std::string_view text, std::string* error) {
        ++lineNumber_;
        int at = lineNumber_;
        LineError fault;
        if (!Take(StripLineEnd(text), &at, &fault)) {
            *error = Located(script_.fileName, at + fault.linesFurther, fault.message);
            return false;
        }
        return true;
    }

    // The text is over: the script, unless a board still wants rows.
    bool End(Script* script, std::string* error) {
        if (boardRowsLeft_ > 0) {
            *error = Located(script_.fileName, board_.line,
                             "board: the file ends after " + std::to_string(boardRows_.size()) +
                                 " of " + std::to_string(world_.board.rows) + " rows");
            return false;
        }
        *script = std::move(script_);
        return true;
    }

 private:
    // One line; at: the line a fault is counted from (a board's command for its rows).
    bool Take(std::string_view line, int* at, LineError* fault) {
        if (boardRowsLeft_ > 0) {
            *at = board_.line;
            return TakeBoardRow(line, fault);
        }
        if (!CheckBytes(line, fault)) {
            return false;
        }
        const Words words = SplitWords(line);
        if (words.count == 0) {
            return true;
        }
        ScriptCommand command;
        if (!ParseCommand(words, world_, &script_, &command, fault)) {
            return false;
        }
        command.line = lineNumber_;
        if (command.op == ScriptOp::Seed) {
            if (!first_) {
                return Fail(fault, "seed must be the first command");
            }
            script_.seed = command.number;
        } else if (command.op == ScriptOp::Board) {
            if (world_.board.rows <= 0) {
                return Fail(fault, "board: this program has no board");
            }
            board_ = command;
            boardRows_.clear();
            boardRowsLeft_ = world_.board.rows;
        } else {
            script_.commands.push_back(command);
        }
        first_ = false;
        return true;
    }

    bool TakeBoardRow(std::string_view row, LineError* fault) {
        boardRows_.emplace_back(row);
        if (--boardRowsLeft_ > 0) {
            return true;
        }
        if (!CheckBoardRows(boardRows_, world_, fault)) {
            return false;
        }
        board_.number = script_.AddBoard(boardRows_);
        boardRows_.clear();
        script_.commands.push_back(board_);
        return true;
    }

    const ScriptWorld& world_;
    Script script_;
    int lineNumber_ = 0;
    bool first_ = true;
    ScriptCommand board_;  // a board command whose rows are still coming
    std::vector<std::string> boardRows_;
    int boardRowsLeft_ = 0;
};

// A packed command's flags.
constexpr std::uint8_t kRunning = 1;  // expect-timer: running
constexpr std::uint8_t kWide = 2;     // the value is where in wide_ the command's is

}  // namespace

ScriptCommand ScriptCommands::operator[](std::size_t index) const {
    const Packed& packed = packed_[index];
    ScriptCommand command;
    command.op = packed.op;
    command.running = (packed.flags & kRunning) != 0;
    command.x = packed.x;
    command.line = packed.line;
    const std::uint64_t value = (packed.flags & kWide) != 0 ? wide_[packed.value] : packed.value;
    switch (packed.op) {
        case ScriptOp::Press:
        case ScriptOp::Tap:
            command.y = static_cast<std::uint16_t>(value);
            break;
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            command.key = static_cast<std::uint8_t>(value);
            break;
        case ScriptOp::ExpectPixel:
            command.y = static_cast<std::uint16_t>(value);
            command.rgb = static_cast<std::uint32_t>(value >> 16);
            break;
        case ScriptOp::Release:
        case ScriptOp::ExpectEnded:
            break;
        default:
            command.number = value;
            break;
    }
    return command;
}

void ScriptCommands::push_back(const ScriptCommand& command) {
    Packed packed{command.op, command.running ? kRunning : std::uint8_t{0}, command.x, command.line,
                  0};
    std::uint64_t value = 0;
    switch (command.op) {
        case ScriptOp::Press:
        case ScriptOp::Tap:
            value = command.y;
            break;
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            value = command.key;
            break;
        case ScriptOp::ExpectPixel:
            value = command.y | std::uint64_t{command.rgb} << 16;
            break;
        case ScriptOp::Release:
        case ScriptOp::ExpectEnded:
            break;
        default:
            value = command.number;
            break;
    }
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        packed.flags |= kWide;
        packed.value = static_cast<std::uint32_t>(wide_.size());
        wide_.push_back(value);
    } else {
        packed.value = static_cast<std::uint32_t>(value);
    }
    packed_.push_back(packed);
}

std::uint64_t Script::AddFieldValue(const FieldRef& field, std::int64_t value) {
    fieldValues_.push_back({field.field, field.element,
                            static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))});
    return fieldValues_.size() - 1;
}

std::uint64_t Script::AddBoard(const std::vector<std::string>& rows) {
    Board board{boardText_.size(), static_cast<std::uint32_t>(rows.size()),
                static_cast<std::uint32_t>(rows.empty() ? 0 : rows[0].size())};
    for (const std::string& row : rows) {
        boardText_ += row;
    }
    boards_.push_back(board);
    return boards_.size() - 1;
}

std::uint64_t Script::AddPath(std::string_view path) {
    const std::size_t start = pathText_.size();
    pathText_.append(path).push_back('\0');
    return start;
}

FieldRef Script::FieldOf(const ScriptCommand& command) const {
    const FieldValue& detail = fieldValues_[command.number];
    return {detail.field, detail.element};
}

std::int64_t Script::ValueOf(const ScriptCommand& command) const {
    const FieldValue& detail = fieldValues_[command.number];
    // A handle's number is unsigned; every other field's value signed.
    return detail.field->type == FieldType::Handle
               ? std::int64_t{detail.bits}
               : std::int64_t{static_cast<std::int32_t>(detail.bits)};
}

std::vector<std::string> Script::BoardOf(const ScriptCommand& command) const {
    const Board& board = boards_[command.number];
    std::vector<std::string> rows;
    for (std::uint32_t row = 0; row < board.rows; ++row) {
        rows.push_back(
            boardText_.substr(board.start + std::size_t{row} * board.columns, board.columns));
    }
    return rows;
}

std::string Script::PathOf(const ScriptCommand& command) const {
    return pathText_.c_str() + command.number;
}

bool IsInputOp(ScriptOp op) {
    return op == ScriptOp::Press || op == ScriptOp::Release || op == ScriptOp::Tap ||
           op == ScriptOp::KeyDown || op == ScriptOp::KeyUp;
}

bool IsWaitOp(ScriptOp op) {
    return op == ScriptOp::Wait || op == ScriptOp::At;
}

std::string FieldName(const FieldRef& ref) {
    std::string name = ref.field->name;
    if (ref.field->rows > 0) {
        // Undoes the sum in ResolveField. For a field with rows, count is the length of one row:
        // with a count of 10, element 23 is [2][3].
        name += "[" + std::to_string(ref.element / ref.field->count) + "][" +
                std::to_string(ref.element % ref.field->count) + "]";
    } else if (ref.field->count > 1) {
        name += "[" + std::to_string(ref.element) + "]";
    }
    return name;
}

bool ResolveField(const InspectTable& table, std::string_view text, FieldRef* ref,
                  std::string* error) {
    const std::string_view base = text.substr(0, text.find('['));
    std::vector<int> indices;
    std::size_t at = base.size();
    while (at < text.size()) {
        const std::size_t close = text.find(']', at);
        int index = 0;
        if (text[at] != '[' || close == std::string_view::npos ||
            !ParseWhole(text.substr(at + 1, close - at - 1), &index)) {
            *error = QuotedPiece(text) + " is not a field name (name, name[i] or name[i][j])";
            return false;
        }
        indices.push_back(index);
        at = close + 1;
    }
    const InspectField* field = nullptr;
    for (int i = 0; i < table.count; ++i) {
        if (base == table.fields[i].name) {
            field = &table.fields[i];
        }
    }
    if (field == nullptr) {
        *error = "unknown field " + QuotedPiece(base);
        return false;
    }
    std::vector<int> bounds;
    if (field->rows > 0) {
        bounds = {field->rows, field->count};
    } else if (field->count > 1) {
        bounds = {field->count};
    }
    const std::string name = field->name;
    if (indices.size() != bounds.size()) {
        *error = "'" + name + "' takes " + std::to_string(bounds.size()) +
                 (bounds.size() == 1 ? " index" : " indices") + ", got " +
                 std::to_string(indices.size());
        return false;
    }
    int element = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= bounds[i]) {
            *error = "index " + std::to_string(indices[i]) + " of '" + name +
                     "' is out of range (0 to " + std::to_string(bounds[i] - 1) + ")";
            return false;
        }
        element = element * bounds[i] + indices[i];
    }
    ref->field = field;
    ref->element = element;
    return true;
}

bool ParseScript(const std::string& fileName, std::string_view text, const ScriptWorld& world,
                 Script* script, std::string* error, const ScriptLimits& limits) {
    ScriptParser parser(fileName, world);
    const auto line = [&parser](std::string_view lineText, std::string* lineError) {
        return parser.Line(lineText, lineError);
    };
    // End runs only when the lines were all accepted; after a failed line its own message about an
    // unfinished board could replace the real one.
    return SplitScriptText(fileName, text, limits, line, error) && parser.End(script, error);
}

bool LoadScript(const std::string& path, const ScriptWorld& world, Script* script,
                std::string* error, const ScriptLimits& limits) {
    // The path serves as the file name in the messages. The lambda below holds the parser by
    // reference, which works because it is used only within this call.
    ScriptParser parser(path, world);
    const auto line = [&parser](std::string_view lineText, std::string* lineError) {
        return parser.Line(lineText, lineError);
    };
    return ReadScriptFile(path, limits, line, error) && parser.End(script, error);
}

ScriptWorld GameWorld() {
    // The values are matched to the members by position, so their order must follow the
    // declaration of ScriptWorld.
    return {&GameFields(), BoardFixtureShape(), CheckBoardFixture, LoadBoardFixture};
}
