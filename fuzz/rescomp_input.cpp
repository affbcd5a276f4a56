/*
 * Gives fuzz inputs a place on disk, for readers that take a file path. The folder is made once
 * per process, at the first call, and each input overwrites the file of the same name.
 */
#include "fuzz/rescomp_input.h"

#include <cstdlib>
#include <fstream>
#include <string>

const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuselark-fuzz-XXXXXX");
        // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::filesystem::path WriteFuzzFile(std::string_view name, const std::uint8_t* data,
                                    std::size_t size) {
    std::filesystem::path path = FuzzFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here brings out a failed write, such as a full disk, before a reader is given a
    // cut-off file.
    if (!out.flush()) {
        std::abort();
    }
    return path;
}
