// The places on the screens that answer a tap: one table for every screen, which the taps are
// looked up in and which the game hands to the host (platform/inspect.h).
#pragma once

#include "platform/inspect.h"

// The regions, in the order of the table.
enum class TapRegion {
    Start,
    About,
    Help,
    Exit,
    Forward,
    Back,
    Ok,
    Left,
    Right,
    Up,
    Down,
    Quit,
    Bomb,
    Yes,
    No,
    None,
};

// The first region of that screen holding (x, y), in the table's order; None when none does.
TapRegion FindTapRegion(int screen, int x, int y);
