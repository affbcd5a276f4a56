// A decoded picture: row-major 0xAARRGGBB pixels.
#pragma once

#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

constexpr std::uint32_t kOpaque = 0xFF000000;
