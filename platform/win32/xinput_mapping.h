// What the controllers' states mean as the desktop's buttons (PadButton): the decisions of
// the Windows edition's controllers, apart from the system's call that reads the states
// (xinput_pads.cpp), so that they are plain C++ and tested without it.
//
// The mapping is the Linux edition's: each of XInput's buttons is the desktop's button of the
// same place (A south, B east, ..., the d-pad's four), the left stick leaning past half way
// is the d-pad's way it leans, as in the web page; the triggers and the right stick, which
// the desktop reads as axes, are no buttons. What several controllers hold at once is held
// until the last lets go, and a controller that goes lets go of everything it held, so that
// no key stays down.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/system_window.h"

// XInput's button bits (XINPUT_GAMEPAD_*: xinput_pads.cpp holds them to the system's).
namespace xinput_bits {
constexpr std::uint16_t kDpadUp = 0x0001;
constexpr std::uint16_t kDpadDown = 0x0002;
constexpr std::uint16_t kDpadLeft = 0x0004;
constexpr std::uint16_t kDpadRight = 0x0008;
constexpr std::uint16_t kStart = 0x0010;
constexpr std::uint16_t kBack = 0x0020;
constexpr std::uint16_t kLeftThumb = 0x0040;
constexpr std::uint16_t kRightThumb = 0x0080;
constexpr std::uint16_t kLeftShoulder = 0x0100;
constexpr std::uint16_t kRightShoulder = 0x0200;
constexpr std::uint16_t kA = 0x1000;
constexpr std::uint16_t kB = 0x2000;
constexpr std::uint16_t kX = 0x4000;
constexpr std::uint16_t kY = 0x8000;
}  // namespace xinput_bits

// One controller's state as XInputGetState gives it (XINPUT_GAMEPAD), or none.
struct PadReading {
    bool connected = false;
    std::uint16_t buttons = 0;  // xinput_bits
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t leftX = 0;  // right is positive
    std::int16_t leftY = 0;  // up is positive
    std::int16_t rightX = 0;
    std::int16_t rightY = 0;
};

// The desktop's buttons held, a bit each (bit n: PadButton n).
using PadButtons = std::uint32_t;

constexpr PadButtons BitOf(PadButton button) {
    return PadButtons{1} << static_cast<int>(button);
}

// How far the left stick leans before it is an arrow: half way.
constexpr int kStickLean = 16384;

// The buttons one reading holds (none when the controller is not connected).
PadButtons ButtonsOfReading(const PadReading& reading);

// XInput's four slots, asked in turn: when and which, and what their answers change.
class PadSlots {
 public:
    static constexpr int kSlots = 4;
    // Connected controllers are asked at most this often; empty slots, whose asking is slow,
    // at most every kSearchEveryMs.
    static constexpr std::uint64_t kPollMs = 8;
    static constexpr std::uint64_t kSearchEveryMs = 2000;

    // The slots to ask at nowMs, a bit each (none before kPollMs have passed since the last).
    unsigned SlotsToAsk(std::uint64_t nowMs);
    // The answer of a slot asked: each button whose being held by any controller changed is
    // told, the releases first, each in the buttons' order.
    void Read(int slot, const PadReading& reading,
              const std::function<void(PadButton, bool down)>& changed);
    bool AnyConnected() const { return connected_ != 0; }

 private:
    PadButtons HeldByAny() const;

    unsigned connected_ = 0;  // a bit a slot
    PadButtons held_[kSlots] = {};
    std::uint64_t lastPollMs_ = 0;
    bool polled_ = false;
    std::uint64_t lastSearchMs_ = 0;
    bool searched_ = false;
};
