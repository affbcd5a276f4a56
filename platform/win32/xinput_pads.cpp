#include "platform/win32/xinput_pads.h"

// <windows.h> first: the system headers after it need its names.
// clang-format off
#include <windows.h>
#include <xinput.h>
// clang-format on

namespace {

// The plain copy of the button bits is the system's.
static_assert(xinput_bits::kDpadUp == XINPUT_GAMEPAD_DPAD_UP &&
              xinput_bits::kDpadDown == XINPUT_GAMEPAD_DPAD_DOWN &&
              xinput_bits::kDpadLeft == XINPUT_GAMEPAD_DPAD_LEFT &&
              xinput_bits::kDpadRight == XINPUT_GAMEPAD_DPAD_RIGHT &&
              xinput_bits::kStart == XINPUT_GAMEPAD_START &&
              xinput_bits::kBack == XINPUT_GAMEPAD_BACK &&
              xinput_bits::kLeftThumb == XINPUT_GAMEPAD_LEFT_THUMB &&
              xinput_bits::kRightThumb == XINPUT_GAMEPAD_RIGHT_THUMB &&
              xinput_bits::kLeftShoulder == XINPUT_GAMEPAD_LEFT_SHOULDER &&
              xinput_bits::kRightShoulder == XINPUT_GAMEPAD_RIGHT_SHOULDER &&
              xinput_bits::kA == XINPUT_GAMEPAD_A && xinput_bits::kB == XINPUT_GAMEPAD_B &&
              xinput_bits::kX == XINPUT_GAMEPAD_X && xinput_bits::kY == XINPUT_GAMEPAD_Y);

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

}  // namespace

void XInputPads::Poll(const std::function<void(PadButton, bool down)>& changed) {
    const GetStateCall getState = XInputGetStateCall();
    if (getState == nullptr) {
        return;
    }
    const unsigned asked = slots_.SlotsToAsk(SystemNowMs());
    for (int slot = 0; slot < PadSlots::kSlots; ++slot) {
        if ((asked & (1U << slot)) == 0) {
            continue;
        }
        XINPUT_STATE state{};
        PadReading reading;
        if (getState(static_cast<DWORD>(slot), &state) == ERROR_SUCCESS) {
            const XINPUT_GAMEPAD& pad = state.Gamepad;
            reading = {true,         pad.wButtons, pad.bLeftTrigger, pad.bRightTrigger,
                       pad.sThumbLX, pad.sThumbLY, pad.sThumbRX,     pad.sThumbRY};
        }
        slots_.Read(slot, reading, changed);
    }
}
