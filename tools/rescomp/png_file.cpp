#include "tools/rescomp/png_file.h"

#include <png.h>
#include <vector>

#include "tools/rescomp/error.h"

Image ReadPng(const std::filesystem::path& file, const std::filesystem::path& reportAs) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        Fail(reportAs, 0, std::string("cannot read the rendered PNG: ") + png.message);
    }
    png.format = PNG_FORMAT_BGRA;  // in memory B, G, R, A: a little-endian 0xAARRGGBB
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        Fail(reportAs, 0, "cannot decode the rendered PNG: " + message);
    }
    for (std::uint32_t& pixel : image.pixels) {
        const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
        pixel =
            static_cast<std::uint32_t>(bytes[3]) << 24 | bytes[2] << 16 | bytes[1] << 8 | bytes[0];
    }
    return image;
}

void WritePng(const std::filesystem::path& file, const Image& image) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (std::uint32_t pixel : image.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, file.c_str(), 0, rgb.data(), 0, nullptr)) {
        Fail(file, 0, std::string("cannot write the PNG: ") + png.message);
    }
}
