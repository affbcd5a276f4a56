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

constexpr int kButtonCount = static_cast<int>(PadButton::DpadRight) + 1;

}  // namespace

PadButtons ButtonsOfReading(const PadReading& reading) {
    if (!reading.connected) {
        return 0;
    }
    PadButtons held = 0;
    for (const ButtonBit& b : kButtons) {
        if ((reading.buttons & b.bit) != 0) {
            held |= BitOf(b.button);
        }
    }
    if (reading.leftX < -kStickLean) {
        held |= BitOf(PadButton::DpadLeft);
    } else if (reading.leftX > kStickLean) {
        held |= BitOf(PadButton::DpadRight);
    }
    if (reading.leftY > kStickLean) {
        held |= BitOf(PadButton::DpadUp);
    } else if (reading.leftY < -kStickLean) {
        held |= BitOf(PadButton::DpadDown);
    }
    return held;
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

PadButtons PadSlots::HeldByAny() const {
    PadButtons any = 0;
    for (PadButtons held : held_) {
        any |= held;
    }
    return any;
}

void PadSlots::Read(int slot, const PadReading& reading,
                    const std::function<void(PadButton, bool down)>& changed) {
    if (slot < 0 || slot >= kSlots) {
        return;
    }
    const unsigned bit = 1U << slot;
    connected_ = reading.connected ? connected_ | bit : connected_ & ~bit;
    const PadButtons before = HeldByAny();
    held_[slot] = ButtonsOfReading(reading);
    const PadButtons after = HeldByAny();
    for (const bool down : {false, true}) {
        for (int b = 0; b < kButtonCount; ++b) {
            const auto button = static_cast<PadButton>(b);
            const PadButtons mask = BitOf(button);
            if ((before & mask) != (after & mask) && ((after & mask) != 0) == down) {
                changed(button, down);
            }
        }
    }
}
