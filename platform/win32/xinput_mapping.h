// What the controllers' states mean as the desktop's buttons (PadButton): the decisions of
// the Windows edition's controllers, apart from the system's call that reads the states
// (xinput_pads.cpp), so that they are plain C++ and tested without it.
//
// The mapping is the Linux edition's: each of XInput's buttons is the desktop's button of the
// same place (A south, B east, ..., the d-pad's four), the left stick and what several
// controllers hold go by the desktop's rules (platform/desktop/pad_holds.h); the triggers and
// the right stick are no buttons.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/desktop/pad_holds.h"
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

// The desktop's buttons one reading holds (none when the controller is not connected).
PadButtonBits ButtonsOfReading(const PadReading& reading);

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
    // The answer of a slot asked: each change of what the controllers hold (PadHolds::Hold).
    void Read(int slot, const PadReading& reading,
              const std::function<void(PadButton, bool down)>& changed);
    bool AnyConnected() const { return connected_ != 0; }

 private:
    unsigned connected_ = 0;  // a bit a slot
    PadHolds holds_;
    std::uint64_t lastPollMs_ = 0;
    bool polled_ = false;
    std::uint64_t lastSearchMs_ = 0;
    bool searched_ = false;
};
