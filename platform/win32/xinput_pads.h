// Controllers through XInput, asked for their buttons as the window wakes: each change of a
// button is told once, by the desktop edition's numbers (PadButton). XInput's DLL is loaded
// when first needed; without it there are no controllers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/system_window.h"

// How often the buttons are asked for while a controller is there.
constexpr std::uint64_t kPadPollMs = 8;

class XInputPads {
 public:
    // Tells each button that went down or up since the last call (asked at most every
    // kPadPollMs).
    void Poll(const std::function<void(PadButton, bool down)>& changed);
    bool AnyConnected() const { return connected_ != 0; }

 private:
    static constexpr int kSlots = 4;
    unsigned connected_ = 0;  // a bit a slot
    std::uint16_t held_[kSlots] = {};
    std::uint64_t lastPollMs_ = 0;
    bool polled_ = false;
    std::uint64_t lastSearchMs_ = 0;  // empty slots are asked again now and then
    bool searched_ = false;
};
