// Pictures as PNG files, written without a library: 8-bit RGB, every row unfiltered, the
// image data in stored (uncompressed) deflate blocks. Screenshots of the headless runner and
// the desktop window are written with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The PNG file of a width x height picture of 0x00RRGGBB pixels, row-major. Empty when the
// size is not positive or the pixels are null.
std::vector<std::uint8_t> EncodePng(const std::uint32_t* rgb, int width, int height);

// Writes the picture to path. On failure returns false and sets *error (when not null) to one
// line naming the file and what went wrong.
bool WritePng(const std::string& path, const std::uint32_t* rgb, int width, int height,
              std::string* error);

// The checksums PNG and zlib use: CRC-32 (ISO 3309) and Adler-32.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
