// Scenario scripts: the text form in which a run of the program is played, checked and
// recorded. One command a line, '#' starts a comment, blank lines are ignored. Both hosts read
// these files: the headless runner plays them on the logical clock, the desktop window replays
// them. docs/scenarios.md describes the language and the exact timing rules.
//
// Promises:
// - ParseScript reads the whole text before anything runs and either gives every command,
//   with field names already resolved against the record's table and board fixtures already
//   checked, or one message "FILE:LINE: what is wrong".
// - A resolved field reference points at one element of the record, with its type; values for
//   set and expect are range-checked against that type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/inspect.h"

enum class ScriptOp {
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

// One element of the record, named as the script spells it (enemyX[2], grid[3][4]).
struct FieldRef {
    std::string text;
    const InspectField* field = nullptr;
    int element = 0;  // flat index into the field's elements
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    std::uint64_t number = 0;  // seed; wait and at milliseconds; timer id
    int x = 0;                 // press, tap, expect-pixel
    int y = 0;
    unsigned key = 0;                // keydown, keyup: the virtual key
    std::int64_t value = 0;          // set, expect
    std::uint32_t rgb = 0;           // expect-pixel, 0xRRGGBB
    bool running = false;            // expect-timer
    FieldRef field;                  // set, expect
    std::string path;                // screenshot, dump
    std::vector<std::string> board;  // the rows of a board fixture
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
    std::vector<ScriptCommand> commands;  // without the seed command
};

// Parses a script. On failure returns false with *error "FILE:LINE: what is wrong".
bool ParseScript(const std::string& fileName, const std::string& text, const ScriptWorld& world,
                 Script* script, std::string* error);

// Reads and parses a file; a file that cannot be read gives "FILE: cannot read: reason".
bool LoadScript(const std::string& path, const ScriptWorld& world, Script* script,
                std::string* error);

// Resolves "name", "name[i]" or "name[i][j]" against the table; on failure returns false with
// *error saying what is wrong (without file and line).
bool ResolveField(const InspectTable& table, const std::string& text, FieldRef* ref,
                  std::string* error);

// The smallest and largest value a field's type holds; false for handles and rectangles.
bool FieldRange(FieldType type, std::int64_t* lowest, std::int64_t* highest);

// Reads and writes one element of a number field (Int16, UInt16, Int32, Handle as its id).
std::int64_t ReadFieldValue(const InspectField& field, int element);
void WriteFieldValue(const InspectField& field, int element, std::int64_t value);
