// A small pixel font of the host's own, for the short lines it draws over the picture (the quit
// hint): 5 x 8 pixels a character, the last row for the tails of g and q, one column between
// characters. It has the characters the host's lines use, no more; others are left blank.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kOverlayGlyphWidth = 5;
constexpr int kOverlayGlyphHeight = 8;
constexpr int kOverlayTextAdvance = kOverlayGlyphWidth + 1;

// Whether the font has the character.
bool OverlayFontHas(char c);

// How wide a line is, in pixels, from its first character's left to its last one's right.
int OverlayTextWidth(std::string_view text);

// Draws the line with its top left at (left, top) onto `picture` (kClientWidth x kClientHeight
// pixels 0x00RRGGBB), clipped to it.
void DrawOverlayText(std::uint32_t* picture, std::string_view text, int left, int top,
                     std::uint32_t colour);
