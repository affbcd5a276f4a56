// The two texts made from the table of options and keys (options.h): what `--help` prints
// and the manual page fuselark.6.
#pragma once

#include <string>
#include <string_view>

// The help text, lines of at most 80 columns.
std::string HelpText();

// The manual page in roff (man(7)), for a release of that version and date (YYYY-MM-DD).
std::string ManualPage(std::string_view version, std::string_view date);
