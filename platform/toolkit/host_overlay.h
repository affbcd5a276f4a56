// What a host draws over the game's picture as it shows it: signs of its own tools, never part
// of the game. They go onto the copy that is shown (the composed screen), never into a window's
// surface, a screenshot or a state dump.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/toolkit/menu_keys.h"
#include "platform/types.h"

// Where the paused sign stands on the picture: its box, right and bottom exclusive.
constexpr RECT kPausedSignBox = {222, 3, 237, 19};

// The sign of a paused game: two white bars on a dark box at the picture's top right.
// `picture` is kClientWidth x kClientHeight pixels 0x00RRGGBB, row-major.
void DrawPausedSign(std::uint32_t* picture);

// How far the focus mark stands outside the button it rings (a button's face may reach 2
// pixels beyond its tap region), and how thick it is: a yellow ring edged in black.
constexpr int kFocusMarkGap = 3;
constexpr int kFocusMarkWidth = 2;

// The focus of the keyboard's menus: a ring around the box left..right x top..bottom
// (inclusive), clipped to the picture.
void DrawFocusMark(std::uint32_t* picture, int left, int top, int right, int bottom);

// The picture to show: the game's screen as it is when nothing stands over it (no copy, `frame`
// may be left untouched), or the screen composed into `frame` (kClientWidth x kClientHeight)
// with the paused sign and the focus mark drawn over it.
const std::uint32_t* PictureToShow(std::uint32_t* frame, bool paused,
                                   const std::optional<MenuButton>& focus);
