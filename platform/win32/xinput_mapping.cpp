#include "platform/win32/xinput_mapping.h"

namespace {

struct ButtonBit {
    std::uint16_t bit;
    PadButton button;
};

constexpr ButtonBit kButtons[] = {
    {xinput_bits::kA, PadButton::South},
    {xinput_bits::kB, PadButton::East},
    {xinput_bits::kX, PadButton::West},
    {xinput_bits::kY, PadButton::North},
    {xinput_bits::kBack, PadButton::Back},
    {xinput_bits::kStart, PadButton::Start},
    {xinput_bits::kLeftThumb, PadButton::LeftStick},
    {xinput_bits::kRightThumb, PadButton::RightStick},
    {xinput_bits::kLeftShoulder, PadButton::LeftShoulder},
    {xinput_bits::kRightShoulder, PadButton::RightShoulder},
    {xinput_bits::kDpadUp, PadButton::DpadUp},
    {xinput_bits::kDpadDown, PadButton::DpadDown},
    {xinput_bits::kDpadLeft, PadButton::DpadLeft},
    {xinput_bits::kDpadRight, PadButton::DpadRight},
};

}  // namespace

PadButtonBits ButtonsOfReading(const PadReading& reading) {
    if (!reading.connected) {
        return 0;
    }
    PadButtonBits held = 0;
    for (const ButtonBit& b : kButtons) {
        if ((reading.buttons & b.bit) != 0) {
            held |= PadButtonBit(static_cast<int>(b.button));
        }
    }
    // XInput's up is positive.
    return held | StickLean(reading.leftX, -static_cast<int>(reading.leftY));
}

unsigned PadSlots::SlotsToAsk(std::uint64_t nowMs) {
    if (polled_ && nowMs - lastPollMs_ < kPollMs) {
        return 0;
    }
    polled_ = true;
    lastPollMs_ = nowMs;
    if (!searched_ || nowMs - lastSearchMs_ >= kSearchEveryMs) {
        searched_ = true;
        lastSearchMs_ = nowMs;
        return (1U << kSlots) - 1;
    }
    return connected_;
}

void PadSlots::Read(int slot, const PadReading& reading,
                    const std::function<void(PadButton, bool down)>& changed) {
    if (slot < 0 || slot >= kSlots) {
        return;
    }
    const unsigned bit = 1U << slot;
    connected_ = reading.connected ? connected_ | bit : connected_ & ~bit;
    holds_.Hold(slot, ButtonsOfReading(reading),
                [&](int button, bool down) { changed(static_cast<PadButton>(button), down); });
}
