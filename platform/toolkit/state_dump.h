// Every field of the record as JSON: numbers, lists of numbers, grids as strings of '.' (0)
// and '#' (anything else), handles as their numbers, rectangles as objects.
#pragma once

#include <string>

#include "platform/inspect.h"

std::string StateDumpJson(const InspectTable& fields);

// Writes the dump to a file; on failure returns false with *error naming the file.
bool WriteStateDump(const InspectTable& fields, const std::string& path, std::string* error);
