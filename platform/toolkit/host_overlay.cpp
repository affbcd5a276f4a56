#include "platform/toolkit/host_overlay.h"

#include "platform/window.h"

namespace {

constexpr std::uint32_t kBarColour = 0xFFFFFF;
constexpr RECT kBars[] = {{226, 7, 229, 15}, {230, 7, 233, 15}};

// Darkens a pixel to a quarter of each channel, so that the sign shows on any picture.
constexpr std::uint32_t Shade(std::uint32_t rgb) {
    return (rgb >> 2) & 0x3F3F3F;
}

void Fill(std::uint32_t* picture, const RECT& box, std::uint32_t (*paint)(std::uint32_t)) {
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            std::uint32_t& pixel = picture[y * kClientWidth + x];
            pixel = paint(pixel);
        }
    }
}

}  // namespace

void DrawPausedSign(std::uint32_t* picture) {
    Fill(picture, kPausedSignBox, Shade);
    for (const RECT& bar : kBars) {
        Fill(picture, bar, [](std::uint32_t) { return kBarColour; });
    }
}
