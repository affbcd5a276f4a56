#include "platform/win32/xinput_pads.h"

// <windows.h> first: the system headers after it need its names.
// clang-format off
#include <windows.h>
#include <xinput.h>
// clang-format on

namespace {

using GetStateCall = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

GetStateCall XInputGetStateCall() {
    static const GetStateCall call = [] {
        for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
            if (HMODULE module = LoadLibraryW(name)) {
                return reinterpret_cast<GetStateCall>(
                    reinterpret_cast<void*>(GetProcAddress(module, "XInputGetState")));
            }
        }
        return static_cast<GetStateCall>(nullptr);
    }();
    return call;
}

// An empty slot is asked again no more often than this: asking one is slow.
constexpr std::uint64_t kSearchEveryMs = 2000;

struct ButtonBit {
    WORD bit;
    PadButton button;
};

constexpr ButtonBit kButtons[] = {
    {XINPUT_GAMEPAD_A, PadButton::South},
    {XINPUT_GAMEPAD_B, PadButton::East},
    {XINPUT_GAMEPAD_X, PadButton::West},
    {XINPUT_GAMEPAD_Y, PadButton::North},
    {XINPUT_GAMEPAD_BACK, PadButton::Back},
    {XINPUT_GAMEPAD_START, PadButton::Start},
    {XINPUT_GAMEPAD_LEFT_THUMB, PadButton::LeftStick},
    {XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::RightStick},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::DpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::DpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::DpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::DpadRight},
};

}  // namespace

void XInputPads::Poll(const std::function<void(PadButton, bool down)>& changed) {
    const GetStateCall getState = XInputGetStateCall();
    if (getState == nullptr) {
        return;
    }
    const std::uint64_t now = SystemNowMs();
    if (polled_ && now - lastPollMs_ < kPadPollMs) {
        return;
    }
    polled_ = true;
    lastPollMs_ = now;
    const bool search = !searched_ || now - lastSearchMs_ >= kSearchEveryMs;
    if (search) {
        searched_ = true;
        lastSearchMs_ = now;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const unsigned bit = 1U << slot;
        if ((connected_ & bit) == 0 && !search) {
            continue;
        }
        XINPUT_STATE state{};
        WORD buttons = 0;
        if (getState(static_cast<DWORD>(slot), &state) == ERROR_SUCCESS) {
            connected_ |= bit;
            buttons = state.Gamepad.wButtons;
        } else {
            connected_ &= ~bit;  // gone: what it held is let go
        }
        const WORD before = held_[slot];
        held_[slot] = buttons;
        for (const ButtonBit& b : kButtons) {
            if (((before ^ buttons) & b.bit) != 0) {
                changed(b.button, (buttons & b.bit) != 0);
            }
        }
    }
}
