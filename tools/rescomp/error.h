// The one kind of failure the resource compiler reports: a fault in a resource source, given
// as a single line "FILE:LINE: what is wrong" (or "FILE: what is wrong" when no line fits).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

class ResourceError : public std::runtime_error {
 public:
    using std::runtime_error::runtime_error;
};

// Throws a ResourceError located at a line of a file; line 0 means the file as a whole.
[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& what);
