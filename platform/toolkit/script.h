// Scenario scripts: the text form in which a run of the program is played, checked and
// recorded. One command a line, '#' starts a comment, blank lines are ignored. Both hosts read
// these files: the headless runner plays them on the logical clock, the desktop window replays
// them. docs/scenarios.md describes the language and the exact timing rules.
//
// Promises:
// - ParseScript reads the whole text before anything runs and either gives every command,
//   with field names already resolved against the record's table and board fixtures already
//   checked, or one message "FILE:LINE: what is wrong", quoting at most a short piece of it.
// - A script is bounded (script_text.h): larger than the limits, it is refused in one line;
//   a file is read as it comes and kept only as its commands, within three times its size
//   whatever its lines (ScriptCommands).
// - A resolved field reference points at one element of the record, with its type; values for
//   set and expect are range-checked against that type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inspect.h"
#include "platform/toolkit/script_text.h"

enum class ScriptOp : std::uint8_t {
    Seed,
    Wait,
    At,
    Press,
    Release,
    Tap,
    KeyDown,
    KeyUp,
    Set,
    Expect,
    ExpectPixel,
    ExpectTimer,
    ExpectEnded,
    Board,
    Screenshot,
    Dump,
};

// Input commands queue messages; waits move the program on; everything else runs at once.
bool IsInputOp(ScriptOp op);
bool IsWaitOp(ScriptOp op);

// One element of the record (enemyX[2], grid[3][4]).
struct FieldRef {
    const InspectField* field = nullptr;
    int element = 0;  // flat index into the field's elements
};

// The element's name as a script spells it: "score", "enemyX[2]", "grid[3][4]".
std::string FieldName(const FieldRef& ref);

// One command as the script hands it out. The script keeps it smaller (ScriptCommands);
// what only set, expect, board, screenshot and dump need is kept in the script beside the
// commands (Script::FieldOf and the others).
struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    bool running = false;  // expect-timer
    std::uint8_t key = 0;  // keydown, keyup: the virtual key
    std::uint16_t x = 0;   // press, tap, expect-pixel
    std::uint16_t y = 0;
    std::int32_t line = 0;
    std::uint32_t rgb = 0;  // expect-pixel, 0xRRGGBB
    // wait and at: milliseconds; expect-timer: the timer's id; set, expect, board,
    // screenshot and dump: which of the script's details of their kind is theirs.
    std::uint64_t number = 0;
};

// The commands of a script in the order they run, each kept in 12 bytes: a recording of hours
// is millions of them, and a file of the shortest lines (`at 0`) is kept in about twice its
// size. Each is handed out whole, as a ScriptCommand.
class ScriptCommands {
 public:
    std::size_t size() const { return packed_.size(); }
    bool empty() const { return packed_.empty(); }
    ScriptCommand operator[](std::size_t index) const;
    void push_back(const ScriptCommand& command);

    class Iterator {
     public:
        Iterator(const ScriptCommands& commands, std::size_t index)
            : commands_(&commands), index_(index) {}
        ScriptCommand operator*() const { return (*commands_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

     private:
        const ScriptCommands* commands_;
        std::size_t index_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

 private:
    // A command's kind, line and x, and in `value` what else it has (a wait's time, a tap's y,
    // a key, which detail is its own); what does not fit in 32 bits (a wait past 49 days,
    // expect-pixel's y and colour) goes to `wide_`, and `value` says where.
    struct Packed {
        ScriptOp op;
        std::uint8_t flags;
        std::uint16_t x;
        std::int32_t line;
        std::uint32_t value;
    };
    static_assert(sizeof(Packed) == 12);
    std::deque<Packed> packed_;
    std::deque<std::uint64_t> wide_;
};

// What a script can reach of the program it drives. The headless runner gives the game's
// table and board fixture; tests give their own.
struct ScriptWorld {
    const InspectTable* fields = nullptr;
    BoardShape board = {};  // a board fixture's rows and columns; no rows: no board command
    std::string (*checkBoard)(const std::vector<std::string>& rows, int* badRow) = nullptr;
    void (*loadBoard)(const std::vector<std::string>& rows) = nullptr;
};

// The game's fields and board fixtures, as scripts reach them.
ScriptWorld GameWorld();

// The seed of a script played with none given: on the command line or in the script. Runs
// are reproducible by default, headless and replayed in the window alike.
constexpr std::uint64_t kDefaultScriptSeed = 1;

struct Script {
    std::string fileName;  // as it appears in messages
    std::optional<std::uint64_t> seed;
    ScriptCommands commands;  // without the seed command

    // The details of the commands that have them, kept beside the commands: each of those
    // commands has the number its Add gave as its `number`.
    std::uint64_t AddFieldValue(const FieldRef& field, std::int64_t value);  // set, expect
    std::uint64_t AddBoard(const std::vector<std::string>& rows);            // board
    std::uint64_t AddPath(std::string_view path);                            // screenshot, dump

    FieldRef FieldOf(const ScriptCommand& command) const;
    std::int64_t ValueOf(const ScriptCommand& command) const;
    std::vector<std::string> BoardOf(const ScriptCommand& command) const;
    std::string PathOf(const ScriptCommand& command) const;

 private:
    // A field's value takes 32 bits at most: a handle's, or a signed number's.
    struct FieldValue {
        const InspectField* field;
        std::int32_t element;
        std::uint32_t bits;
    };
    // A board's rows, all as long, one after another in boardText_.
    struct Board {
        std::size_t start;
        std::uint32_t rows;
        std::uint32_t columns;
    };
    std::deque<FieldValue> fieldValues_;
    std::deque<Board> boards_;
    std::string boardText_;
    // The paths one after another, each ended by a NUL (no path holds a control byte): a
    // command's number is where its path starts.
    std::string pathText_;
};

// Parses a script. On failure returns false with *error "FILE:LINE: what is wrong".
bool ParseScript(const std::string& fileName, std::string_view text, const ScriptWorld& world,
                 Script* script, std::string* error, const ScriptLimits& limits = kScriptLimits);

// Reads and parses a file as it comes; a file that cannot be read gives
// "FILE: cannot read: reason".
bool LoadScript(const std::string& path, const ScriptWorld& world, Script* script,
                std::string* error, const ScriptLimits& limits = kScriptLimits);

// Resolves "name", "name[i]" or "name[i][j]" against the table; on failure returns false with
// *error saying what is wrong (without file and line).
bool ResolveField(const InspectTable& table, std::string_view text, FieldRef* ref,
                  std::string* error);
