// Splitting the lines of the manifest and the dialog templates into fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Fields separated by spaces or tabs; a field in double quotes may hold spaces and '#';
// outside quotes '#' starts a comment. Returns nothing for an unterminated quote.
std::optional<std::vector<std::string>> SplitFields(std::string_view line);

// A whole decimal integer (optionally negative), or nothing.
std::optional<int> ParseInt(std::string_view text);

// The line without a '#' comment and without trailing whitespace.
std::string_view StripComment(std::string_view line);
