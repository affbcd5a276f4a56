// Text between the program (UTF-8) and the system (UTF-16), and the system's words for an
// error. For the files that call the real system.
#pragma once

#include <string>
#include <string_view>

std::wstring WideText(std::string_view text);
std::string Utf8Text(std::wstring_view text);
// The system's message for an error code, one line.
std::string SystemErrorText(unsigned long code);
