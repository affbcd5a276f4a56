// What the game shows of its record to the host, so that scripts can set and check fields
// by name and a run can be dumped as JSON. Declared here, defined by the game.
#pragma once

#include <cstddef>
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
