// Helpers shared by the desktop backend's files: wide text to UTF-8, and the timing trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/types.h"

inline std::string Utf8(LPCWSTR text) {
    std::string out;
    for (; text && *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);  // NOLINT(bugprone-signed-char-misuse): wide
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// When FUSELARK_TRACE names a file, input and present times go there (bench/ reads them).
inline std::FILE* TraceFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("FUSELARK_TRACE");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}
