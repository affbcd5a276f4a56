#include "platform/toolkit/host_overlay.h"

#include "platform/backend.h"
#include "platform/toolkit/overlay_text.h"
#include "platform/window.h"

namespace {

constexpr std::uint32_t kBarColour = 0xFFFFFF;  // the paused sign's bars, a hint's letters
constexpr RECT kBars[] = {{226, 7, 229, 15}, {230, 7, 233, 15}};

// Darkens a pixel to a quarter of each channel, so that the sign shows on any picture.
constexpr std::uint32_t Shade(std::uint32_t rgb) {
    // The shift pushes each channel's low bits into the channel below; the mask clears them, so
    // 0xFF8040 becomes 0x3F2010.
    return (rgb >> 2) & 0x3F3F3F;
}

// Does no clipping: the box must lie within the picture.
void Fill(std::uint32_t* picture, const RECT& box, std::uint32_t (*paint)(std::uint32_t)) {
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            std::uint32_t& pixel = picture[y * kClientWidth + x];
            pixel = paint(pixel);
        }
    }
}

}  // namespace

void ShadeBox(std::uint32_t* picture, const RECT& box) {
    Fill(picture, box, Shade);
}

void DrawFocusMark(std::uint32_t* picture, int left, int top, int right, int bottom) {
    constexpr std::uint32_t kRing = 0xFFE040;
    constexpr std::uint32_t kEdge = 0x000000;
    // From the outside in: a black line, then the yellow ring.
    for (int inset = 0; inset <= kFocusMarkWidth; ++inset) {
        // Inset 0 lies 5 pixels out and is black; insets 1 and 2 lie 4 and 3 out and are yellow.
        const int out = kFocusMarkGap + kFocusMarkWidth - inset;
        const RECT ring = {left - out, top - out, right + out + 1, bottom + out + 1};
        const std::uint32_t colour = inset == 0 ? kEdge : kRing;
        for (int y = ring.top; y < ring.bottom; ++y) {
            for (int x = ring.left; x < ring.right; ++x) {
                const bool onEdge =
                    y == ring.top || y == ring.bottom - 1 || x == ring.left || x == ring.right - 1;
                // Tested for each pixel, since the ring of a button at the picture's border
                // reaches outside the buffer.
                if (onEdge && x >= 0 && y >= 0 && x < kClientWidth && y < kClientHeight) {
                    picture[y * kClientWidth + x] = colour;
                }
            }
        }
    }
}

void DrawPausedSign(std::uint32_t* picture) {
    Fill(picture, kPausedSignBox, Shade);
    for (const RECT& bar : kBars) {
        Fill(picture, bar, [](std::uint32_t) { return kBarColour; });
    }
}

void DrawHint(std::uint32_t* picture, std::string_view text) {
    constexpr int kPadding = 3;
    const int width = OverlayTextWidth(text);
    const int left = (kClientWidth - width) / 2;
    const int top = kHintBoxBottom - kPadding - kOverlayGlyphHeight;
    const RECT box = {left - kPadding, top - kPadding, left + width + kPadding, kHintBoxBottom};
    Fill(picture, box, Shade);
    DrawOverlayText(picture, text, left, top, kBarColour);
}

const std::uint32_t* PictureToShow(std::uint32_t* frame, const HostOverlay& overlay) {
    if (overlay.Empty()) {
        return ScreenPicture(frame);
    }
    ComposeScreen(frame);
    if (overlay.readout) {
        DrawReadout(frame, *overlay.readout);
    }
    if (overlay.paused) {
        DrawPausedSign(frame);
    }
    if (overlay.focus) {
        const MenuButton& focus = *overlay.focus;
        DrawFocusMark(frame, focus.left, focus.top, focus.right, focus.bottom);
    }
    if (!overlay.hint.empty()) {
        DrawHint(frame, overlay.hint);
    }
    return frame;
}
