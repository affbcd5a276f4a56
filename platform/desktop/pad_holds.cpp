#include "platform/desktop/pad_holds.h"

#include <initializer_list>

#include "platform/desktop/default_keys.h"

PadButtonBits StickLean(int x, int y) {
    PadButtonBits held = 0;
    if (x < -kStickLean) {
        held |= PadButtonBit(kPadLeft);
    } else if (x > kStickLean) {
        held |= PadButtonBit(kPadRight);
    }
    if (y < -kStickLean) {
        held |= PadButtonBit(kPadUp);
    } else if (y > kStickLean) {
        held |= PadButtonBit(kPadDown);
    }
    return held;
}

PadButtonBits PadHolds::HeldByAny() const {
    PadButtonBits any = 0;
    for (const auto& [pad, held] : held_) {
        any |= held;
    }
    return any;
}

void PadHolds::Hold(int pad, PadButtonBits buttons, const Changed& changed) {
    const PadButtonBits before = HeldByAny();
    held_[pad] = buttons;
    const PadButtonBits after = HeldByAny();
    const PadButtonBits differ = before ^ after;
    for (const bool down : {false, true}) {
        for (int button = 0; button < 32; ++button) {
            const PadButtonBits bit = PadButtonBit(button);
            if ((differ & bit) != 0 && ((after & bit) != 0) == down) {
                changed(button, down);
            }
        }
    }
}

void PadHolds::Gone(int pad, const Changed& changed) {
    Hold(pad, 0, changed);
    held_.erase(pad);
}
