// The game's record reached a field at a time: one element of a number field read or written
// by its value, and the range of values a field's type holds. The state dump reads the record
// so; scripts' set and expect read and write it so.
#pragma once

#include <cstdint>

#include "platform/inspect.h"

// The bytes one element of a field of this type takes.
int ElementSize(FieldType type);

// The smallest and largest value a field's type holds; false for handles and rectangles.
bool FieldRange(FieldType type, std::int64_t* lowest, std::int64_t* highest);

// Reads and writes one element of a number field (Int16, UInt16, Int32, Handle as its id).
std::int64_t ReadFieldValue(const InspectField& field, int element);
void WriteFieldValue(const InspectField& field, int element, std::int64_t value);
