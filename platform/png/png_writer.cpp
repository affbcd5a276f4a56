/*
 * Checks the size and repacks the pixels in memory before opening the file, so a refused picture
 * leaves an existing file untouched. libpng then encodes from that buffer, and encoding, flushing
 * and closing must all succeed for a true result. Otherwise a regular file at the path is removed
 * before the failure is reported.
 */
#include "platform/png/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <png.h>
#include <vector>

namespace {

// Keeps a picture's size well inside memory and the format's 31-bit lengths.
constexpr int kLargestSide = 16384;

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              std::string* error, PngAlpha alpha) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = path + ": " + what;
        }
        return false;
    };
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide) {
        return fail("cannot write a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
    }
    const bool keepAlpha = alpha == PngAlpha::Keep;
    const std::size_t channels = keepAlpha ? 4 : 3;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * height * channels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const std::uint32_t pixel = pixels[i];
        // Shifting keeps the order independent of the machine's byte order: 0x80FF4020 gives FF 40
        // 20, then 80 when alpha is kept.
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<std::uint8_t>(pixel));
        if (keepAlpha) {
            bytes.push_back(static_cast<std::uint8_t>(pixel >> 24));
        }
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return fail(std::string("cannot open for writing: ") + std::strerror(errno));
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = keepAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Cleared so that a nonzero value after the encoding points to a system error; at zero,
    // libpng's own message is used.
    errno = 0;
    // Row stride 0 tells libpng that the rows are packed without gaps, as filled above.
    const bool encoded = png_image_write_to_stdio(&png, file, 0, bytes.data(), 0, nullptr) != 0;
    // Saved at once, since the flush and close below may overwrite errno.
    const int writeErrno = errno;
    const bool flushed = std::fflush(file) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (encoded && flushed && closed) {
        return true;
    }
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);  // not a device such as /dev/full
    }
    if (!encoded) {
        return fail(std::string("cannot write: ") +
                    (writeErrno != 0 ? std::strerror(writeErrno) : png.message));
    }
    return fail(std::string("cannot write: ") + std::strerror(flushed ? errno : flushErrno));
}
