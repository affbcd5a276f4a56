/*
 * Converts between PNG files and Image pixels. Reading goes through libpng's simplified interface
 * in two steps, the header for the size and then the pixels, and rebuilds each pixel as a
 * 0xAARRGGBB number. Writing passes the pixels to the platform's PNG writer and turns its error
 * text into a ResourceError.
 */
#include "tools/rescomp/png_file.h"

#include <png.h>
#include <string>
#include <vector>

#include "tools/rescomp/error.h"

Image ReadPng(const std::filesystem::path& file, const std::filesystem::path& reportAs) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Faults name reportAs, because the PNG is an intermediate file and the user knows only its
    // source.
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        Fail(reportAs, 0, std::string("cannot read the rendered PNG: ") + png.message);
    }
    png.format = PNG_FORMAT_BGRA;  // in memory B, G, R, A: a little-endian 0xAARRGGBB
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string message = png.message;
        // Released before Fail, which does not return.
        png_image_free(&png);
        Fail(reportAs, 0, "cannot decode the rendered PNG: " + message);
    }
    for (std::uint32_t& pixel : image.pixels) {
        const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
        // Assembling the value from its bytes makes it independent of the machine's byte order; on
        // a little-endian one the pixel stays as it was.
        pixel =
            static_cast<std::uint32_t>(bytes[3]) << 24 | bytes[2] << 16 | bytes[1] << 8 | bytes[0];
    }
    return image;
}

void WritePng(const std::filesystem::path& file, const Image& image, PngAlpha alpha) {
    std::string error;
    // Picks the overload that takes raw pixels and an error string, not this function again.
    if (!WritePng(file.string(), image.pixels.data(), image.width, image.height, &error, alpha)) {
        throw ResourceError(error);
    }
}
