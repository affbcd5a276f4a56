// What a host draws over the game's picture as it shows it: signs of its own tools, never part
// of the game. They go onto the copy that is shown (the composed screen), never into a window's
// surface, a screenshot or a state dump.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/practice_readout.h"
#include "platform/types.h"

// Darkens a box of the picture (right and bottom exclusive) to a quarter of each channel, so
// that a sign drawn on it shows on any picture.
void ShadeBox(std::uint32_t* picture, const RECT& box);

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

// Where a hint's line stands: white on a dark box, centred, its box's bottom just above the
// control pad.
constexpr int kHintBoxBottom = 259;

// A short line of the host's (the quit hint) over the picture.
void DrawHint(std::uint32_t* picture, std::string_view text);

// What a host draws over the picture now: each of its signs, drawn when set.
struct HostOverlay {
    bool paused = false;                     // the paused sign
    std::optional<MenuButton> focus;         // the focus mark of the keyboard's menus
    std::string_view hint;                   // a hint of the host's; empty: none
    std::optional<PracticeReadout> readout;  // the practice tools' time and timeline

    bool Empty() const { return !paused && !focus && hint.empty() && !readout; }
    friend bool operator==(const HostOverlay&, const HostOverlay&) = default;
};

// The picture to show: the game's screen as it is when nothing stands over it (no copy, `frame`
// may be left untouched), or the screen composed into `frame` (kClientWidth x kClientHeight)
// with the overlay's signs drawn over it.
const std::uint32_t* PictureToShow(std::uint32_t* frame, const HostOverlay& overlay);
