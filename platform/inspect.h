// What the game shows of itself to the host: its record, so that scripts can set and check
// fields by name, a run can be dumped as JSON and a machine image taken, its board as a
// fixture, and the places on its screens that answer a tap. Declared here, defined by the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FieldType { Int16, UInt16, Int32, Handle, Rect };

struct InspectField {
    const char* name;  // as the game's record spells it
    FieldType type;
    void* address;
    int rows;      // 0 for a scalar or a list; otherwise the rows of a grid
    int count;     // 1 for a scalar; the length of a list or of one grid row
    int dumpRows;  // a grid dumps as dumpRows strings of dumpCols characters ('.' for 0,
    int dumpCols;  // '#' otherwise); 0 dumps the numbers
};

struct InspectTable {
    const InspectField* fields;
    int count;
};

// Every field of the game's record.
const InspectTable& GameFields();

// The whole record as plain bytes, for a machine image: the game keeps no state elsewhere.
struct RecordBytes {
    void* address;
    std::size_t size;
};
RecordBytes GameRecord();

// A place on a screen that answers a tap; bounds inclusive on every side.
struct TapRegionInfo {
    int screen;  // the value of the game's screenState on which it answers
    int left;
    int top;
    int right;
    int bottom;
    const char* name;  // the button's name as the game calls it: "Start", "About", "YES", ...
    bool pad;          // a control-pad button (the game's own keys stand for these)
};

struct TapRegionTable {
    const TapRegionInfo* regions;  // each screen's regions in the order a tap tries them
    int count;
    const std::int16_t* screen;  // the screen shown now
};

// Every tap region of the game.
const TapRegionTable& GameTapRegions();

// What the host's practice tools watch of a game to see where a life was lost: the lives left,
// which fall by one at each life lost while some are left, and the flag the game sets at the
// moment one is lost (it stays set through a game over, until the next game starts).
struct LifeSigns {
    const std::int16_t* lives;
    const int* playerDying;
};
const LifeSigns& GameLifeSigns();

// A board fixture is the game's board as text: so many rows of so many characters each.
struct BoardShape {
    int rows = 0;
    int columns = 0;
};
BoardShape BoardFixtureShape();
// Checks a fixture of that shape. Returns "" when it can be loaded, otherwise what is wrong
// with it and, in badRow, the row (0-based) where it is wrong.
std::string CheckBoardFixture(const std::vector<std::string>& rows, int* badRow);
// Loads a fixture that CheckBoardFixture accepted into the board model; draws nothing.
void LoadBoardFixture(const std::vector<std::string>& rows);
