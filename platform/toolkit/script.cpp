#include "platform/toolkit/script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/window.h"

namespace {

// Each command's name, how many arguments follow it and the usage shown when the count is off.
struct CommandForm {
    const char* name;
    ScriptOp op;
    std::size_t arguments;
    const char* usage;
};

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

constexpr KeyName kKeys[] = {
    {"LEFT", 0x25}, {"UP", 0x26}, {"RIGHT", 0x27}, {"DOWN", 0x28}, {"RETURN", 0x0D},
};

// The reason a command was rejected; the caller adds file and line. A board's rows follow
// its command, so an error in one of them is that many lines further down.
struct LineError {
    std::string message;
    int linesFurther = 0;
};

// The words of a line that passed CheckBytes, up to a '#': runs of anything but spaces and tabs.
std::vector<std::string> SplitWords(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = line.find_first_not_of(" \t", start)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.emplace_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

// A byte that has no place in a script's text: a control character other than the tab. Shown
// by its value and column, never raw.
void CheckBytes(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            char value[8];
            std::snprintf(value, sizeof(value), "0x%02X", byte);
            throw LineError{"control byte " + std::string(value) + " at column " +
                            std::to_string(i + 1)};
        }
    }
}

template <typename Int>
bool ParseWhole(const std::string& text, Int* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// A whole number from lowest to highest, or an error naming the command.
std::int64_t NumberArgument(const std::string& command, const std::string& text,
                            std::int64_t lowest, std::int64_t highest) {
    std::int64_t value = 0;
    if (!ParseWhole(text, &value) || value < lowest || value > highest) {
        throw LineError{command + ": '" + text + "' is not a whole number from " +
                        std::to_string(lowest) + " to " + std::to_string(highest)};
    }
    return value;
}

std::uint64_t UnsignedArgument(const std::string& command, const std::string& text) {
    std::uint64_t value = 0;
    if (!ParseWhole(text, &value)) {
        throw LineError{command + ": '" + text + "' is not a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint64_t>::max())};
    }
    return value;
}

void ExpectArguments(const std::vector<std::string>& words, std::size_t count, const char* usage) {
    if (words.size() != count + 1) {
        throw LineError{std::string("usage: ") + usage};
    }
}

unsigned KeyArgument(const std::string& command, const std::string& text) {
    for (const KeyName& key : kKeys) {
        if (text == key.name) {
            return key.key;
        }
    }
    std::int64_t value = 0;
    if (ParseWhole(text, &value) && value >= 0 && value <= 255) {
        return static_cast<unsigned>(value);
    }
    throw LineError{command + ": unknown key '" + text +
                    "' (LEFT, UP, RIGHT, DOWN, RETURN or a number from 0 to 255)"};
}

std::uint32_t ColourArgument(const std::string& text) {
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, rgb, 16);
    if (text.size() != 6 || ec != std::errc() || ptr != end) {
        throw LineError{"expect-pixel: '" + text + "' is not a colour RRGGBB"};
    }
    return rgb;
}

FieldRef FieldArgument(const ScriptWorld& world, const std::string& text) {
    FieldRef ref;
    std::string error;
    if (world.fields == nullptr || !ResolveField(*world.fields, text, &ref, &error)) {
        throw LineError{world.fields == nullptr ? "no fields to reach" : error};
    }
    return ref;
}

std::int64_t ValueArgument(const std::string& command, const FieldRef& ref,
                           const std::string& text) {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    // A handle can be checked by its number, never written.
    const bool checkedHandle = ref.field->type == FieldType::Handle && command == "expect";
    if (checkedHandle) {
        highest = std::numeric_limits<std::uint32_t>::max();
    } else if (!FieldRange(ref.field->type, &lowest, &highest)) {
        const char* kind = ref.field->type == FieldType::Rect ? "rectangle" : "handle";
        throw LineError{command + ": '" + ref.text + "' is a " + kind + ", not a number"};
    }
    std::int64_t value = 0;
    if (!ParseWhole(text, &value)) {
        throw LineError{command + ": '" + text + "' is not a whole number"};
    }
    if (value < lowest || value > highest) {
        throw LineError{command + ": " + text + " is out of range for '" + ref.text + "' (" +
                        std::to_string(lowest) + " to " + std::to_string(highest) + ")"};
    }
    return value;
}

// Parses one command line; board rows are taken by the caller.
ScriptCommand ParseCommand(const std::vector<std::string>& words, const ScriptWorld& world) {
    ScriptCommand command;
    const std::string& name = words[0];
    const CommandForm* form = nullptr;
    for (const CommandForm& entry : kCommands) {
        if (name == entry.name) {
            form = &entry;
        }
    }
    if (form == nullptr) {
        throw LineError{"unknown command '" + name + "'"};
    }
    command.op = form->op;
    ExpectArguments(words, form->arguments, form->usage);
    switch (command.op) {
        case ScriptOp::Seed:
            command.number = UnsignedArgument(name, words[1]);
            break;
        case ScriptOp::Wait:
        case ScriptOp::At:
            command.number = static_cast<std::uint64_t>(
                NumberArgument(name, words[1], 0, std::numeric_limits<std::int64_t>::max()));
            break;
        case ScriptOp::Press:
        case ScriptOp::Tap:
            command.x = static_cast<int>(NumberArgument(name, words[1], 0, 0xFFFF));
            command.y = static_cast<int>(NumberArgument(name, words[2], 0, 0xFFFF));
            break;
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            command.key = KeyArgument(name, words[1]);
            break;
        case ScriptOp::Set:
        case ScriptOp::Expect:
            command.field = FieldArgument(world, words[1]);
            command.value = ValueArgument(name, command.field, words[2]);
            break;
        case ScriptOp::ExpectPixel:
            command.x = static_cast<int>(NumberArgument(name, words[1], 0, kClientWidth - 1));
            command.y = static_cast<int>(NumberArgument(name, words[2], 0, kClientHeight - 1));
            command.rgb = ColourArgument(words[3]);
            break;
        case ScriptOp::ExpectTimer:
            command.number = UnsignedArgument(name, words[1]);
            if (words[2] != "running" && words[2] != "stopped") {
                throw LineError{"expect-timer: expected 'running' or 'stopped', got '" + words[2] +
                                "'"};
            }
            command.running = words[2] == "running";
            break;
        case ScriptOp::Screenshot:
        case ScriptOp::Dump:
            command.path = words[1];
            break;
        case ScriptOp::Release:
        case ScriptOp::ExpectEnded:
        case ScriptOp::Board:
            break;  // no arguments
    }
    return command;
}

// The rows of a board fixture from lines[first] on, checked.
std::vector<std::string> TakeBoardRows(const std::vector<std::string>& lines, std::size_t first,
                                       const ScriptWorld& world) {
    const auto rowCount = static_cast<std::size_t>(world.board.rows);
    const auto columns = static_cast<std::size_t>(world.board.columns);
    if (rowCount == 0) {
        throw LineError{"board: this program has no board"};
    }
    std::vector<std::string> rows;
    for (std::size_t i = first; i < lines.size() && rows.size() < rowCount; ++i) {
        rows.push_back(lines[i]);
    }
    if (rows.size() < rowCount) {
        throw LineError{"board: the file ends after " + std::to_string(rows.size()) + " of " +
                        std::to_string(rowCount) + " rows"};
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        try {
            CheckBytes(rows[row]);
        } catch (LineError& error) {
            error.linesFurther = 1 + static_cast<int>(row);
            throw;
        }
        if (rows[row].size() != columns) {
            throw LineError{"board row has " + std::to_string(rows[row].size()) +
                                " characters, expected " + std::to_string(columns),
                            1 + static_cast<int>(row)};
        }
    }
    int badRow = -1;
    const std::string problem = world.checkBoard ? world.checkBoard(rows, &badRow) : "";
    if (!problem.empty()) {
        throw LineError{problem, 1 + badRow};
    }
    return rows;
}

std::string Located(const std::string& fileName, int line, const std::string& message) {
    return fileName + ":" + std::to_string(line) + ": " + message;
}

int ElementSize(FieldType type) {
    switch (type) {
        case FieldType::Int16:
        case FieldType::UInt16:
            return 2;
        case FieldType::Int32:
        case FieldType::Handle:
            return 4;
        case FieldType::Rect:
            return 16;
    }
    return 0;
}

void* ElementAddress(const InspectField& field, int element) {
    return static_cast<char*>(field.address) +
           static_cast<std::ptrdiff_t>(element) * ElementSize(field.type);
}

}  // namespace

bool IsInputOp(ScriptOp op) {
    return op == ScriptOp::Press || op == ScriptOp::Release || op == ScriptOp::Tap ||
           op == ScriptOp::KeyDown || op == ScriptOp::KeyUp;
}

bool IsWaitOp(ScriptOp op) {
    return op == ScriptOp::Wait || op == ScriptOp::At;
}

bool FieldRange(FieldType type, std::int64_t* lowest, std::int64_t* highest) {
    switch (type) {
        case FieldType::Int16:
            *lowest = std::numeric_limits<std::int16_t>::min();
            *highest = std::numeric_limits<std::int16_t>::max();
            return true;
        case FieldType::UInt16:
            *lowest = 0;
            *highest = std::numeric_limits<std::uint16_t>::max();
            return true;
        case FieldType::Int32:
            *lowest = std::numeric_limits<std::int32_t>::min();
            *highest = std::numeric_limits<std::int32_t>::max();
            return true;
        case FieldType::Handle:
        case FieldType::Rect:
            return false;
    }
    return false;
}

std::int64_t ReadFieldValue(const InspectField& field, int element) {
    const void* address = ElementAddress(field, element);
    switch (field.type) {
        case FieldType::Int16:
            return *static_cast<const std::int16_t*>(address);
        case FieldType::UInt16:
            return *static_cast<const std::uint16_t*>(address);
        case FieldType::Int32:
            return *static_cast<const std::int32_t*>(address);
        case FieldType::Handle:
            return *static_cast<const std::uint32_t*>(address);
        case FieldType::Rect:
            return 0;
    }
    return 0;
}

void WriteFieldValue(const InspectField& field, int element, std::int64_t value) {
    void* address = ElementAddress(field, element);
    switch (field.type) {
        case FieldType::Int16:
            *static_cast<std::int16_t*>(address) = static_cast<std::int16_t>(value);
            break;
        case FieldType::UInt16:
            *static_cast<std::uint16_t*>(address) = static_cast<std::uint16_t>(value);
            break;
        case FieldType::Int32:
            *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(value);
            break;
        case FieldType::Handle:
        case FieldType::Rect:
            break;
    }
}

bool ResolveField(const InspectTable& table, const std::string& text, FieldRef* ref,
                  std::string* error) {
    std::string base = text.substr(0, text.find('['));
    std::vector<int> indices;
    std::size_t at = base.size();
    while (at < text.size()) {
        std::size_t close = text.find(']', at);
        int index = 0;
        if (text[at] != '[' || close == std::string::npos ||
            !ParseWhole(text.substr(at + 1, close - at - 1), &index)) {
            *error = "'" + text + "' is not a field name (name, name[i] or name[i][j])";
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
        *error = "unknown field '" + base + "'";
        return false;
    }
    std::vector<int> bounds;
    if (field->rows > 0) {
        bounds = {field->rows, field->count};
    } else if (field->count > 1) {
        bounds = {field->count};
    }
    if (indices.size() != bounds.size()) {
        *error = "'" + base + "' takes " + std::to_string(bounds.size()) +
                 (bounds.size() == 1 ? " index" : " indices") + ", got " +
                 std::to_string(indices.size());
        return false;
    }
    int element = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= bounds[i]) {
            *error = "index " + std::to_string(indices[i]) + " of '" + base +
                     "' is out of range (0 to " + std::to_string(bounds[i] - 1) + ")";
            return false;
        }
        element = element * bounds[i] + indices[i];
    }
    ref->text = text;
    ref->field = field;
    ref->element = element;
    return true;
}

bool ParseScript(const std::string& fileName, const std::string& text, const ScriptWorld& world,
                 Script* script, std::string* error) {
    std::vector<std::string> lines;
    // A byte order mark some editors put at the start of UTF-8 text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view rest = text;
    if (rest.starts_with(kByteOrderMark)) {
        rest.remove_prefix(kByteOrderMark.size());
    }
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.push_back(StripLineEnd(std::string(rest.substr(0, end))));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    Script result;
    result.fileName = fileName;
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        try {
            CheckBytes(lines[i]);
            std::vector<std::string> words = SplitWords(lines[i]);
            if (words.empty()) {
                continue;
            }
            ScriptCommand command = ParseCommand(words, world);
            command.line = lineNumber;
            if (command.op == ScriptOp::Seed) {
                if (!first) {
                    throw LineError{"seed must be the first command"};
                }
                result.seed = command.number;
            } else if (command.op == ScriptOp::Board) {
                command.board = TakeBoardRows(lines, i + 1, world);
                i += command.board.size();
            }
            if (command.op != ScriptOp::Seed) {
                result.commands.push_back(command);
            }
            first = false;
        } catch (const LineError& problem) {
            *error = Located(fileName, lineNumber + problem.linesFurther, problem.message);
            return false;
        }
    }
    *script = std::move(result);
    return true;
}

bool LoadScript(const std::string& path, const ScriptWorld& world, Script* script,
                std::string* error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        *error = path + ": cannot read: it is a directory";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        text.append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        *error = path + ": cannot read: " + std::strerror(readErrno);
        return false;
    }
    return ParseScript(path, text, world, script, error);
}

ScriptWorld GameWorld() {
    return {&GameFields(), BoardFixtureShape(), CheckBoardFixture, LoadBoardFixture};
}
