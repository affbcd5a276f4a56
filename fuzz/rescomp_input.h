// The resource compiler reads files: each fuzz input becomes one, in a folder of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// A folder made once for this process's inputs (under the system's temporary folder),
// removed when the process exits.
const std::filesystem::path& FuzzFolder();

// Writes bytes to FuzzFolder()/name and returns the file's path.
std::filesystem::path WriteFuzzFile(std::string_view name, const std::uint8_t* data,
                                    std::size_t size);
