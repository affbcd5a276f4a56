// What the controllers hold, as the desktop's buttons (numbered as key_names.h numbers them),
// the same on every desktop edition: each controller's buttons, and its left stick leaning
// past half way as the d-pad's way it leans (as in the web page). What several controllers
// hold at once is held until the last lets go, and a controller that goes lets go of what it
// held, so that no key stays down.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

// The buttons held, a bit each (bit n: button n).
using PadButtonBits = std::uint32_t;

constexpr PadButtonBits PadButtonBit(int button) {
    return PadButtonBits{1} << button;
}

// How far the left stick leans before it is an arrow: half way.
constexpr int kStickLean = 16384;

// The d-pad's buttons a left stick at (x, y) holds: right and down are positive, -32768 to
// 32767.
PadButtonBits StickLean(int x, int y);

class PadHolds {
 public:
    using Changed = std::function<void(int button, bool down)>;
    // Controller `pad` now holds `buttons`: each button whose being held by any controller
    // changed is told, the releases first, each in the buttons' order.
    void Hold(int pad, PadButtonBits buttons, const Changed& changed);
    // The controller went: what it held is let go.
    void Gone(int pad, const Changed& changed);

 private:
    PadButtonBits HeldByAny() const;

    std::map<int, PadButtonBits> held_;
};
