// Controllers through XInput, asked for their state as the window wakes: each change of what
// they hold is told once, by the desktop edition's numbers (PadButton). What a state means is
// decided in xinput_mapping.h; this only reads it from the system. XInput's DLL is loaded when
// first needed; without it there are no controllers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/system_window.h"
#include "platform/win32/xinput_mapping.h"

// How often the buttons are asked for while a controller is there.
constexpr std::uint64_t kPadPollMs = PadSlots::kPollMs;

class XInputPads {
 public:
    // Tells each button that went down or up since the last call (asked at most every
    // kPadPollMs).
    void Poll(const std::function<void(PadButton, bool down)>& changed);
    bool AnyConnected() const { return slots_.AnyConnected(); }

 private:
    PadSlots slots_;
};
