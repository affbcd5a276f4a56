#include "platform/desktop/default_keys.h"

namespace {

// The practice tools' keys, by their scancodes.
constexpr int kScancodeN = 17;
constexpr int kScancodeP = 19;
constexpr int kScancodeBackspace = 42;
constexpr int kScancodePause = 72;

}  // namespace

std::optional<UINT> GameKeyOfButton(int button) {
    switch (button) {
        case kPadLeft:
            return VK_LEFT;
        case kPadUp:
            return VK_UP;
        case kPadRight:
            return VK_RIGHT;
        case kPadDown:
            return VK_DOWN;
        case kPadSouth:
            return VK_RETURN;
        default:
            return std::nullopt;
    }
}

std::optional<PracticeTool> PracticeToolOfScancode(int scancode) {
    switch (scancode) {
        case kScancodeP:
        case kScancodePause:
            return PracticeTool::Pause;
        case kScancodeN:
            return PracticeTool::Step;
        case kScancodeBackspace:
            return PracticeTool::Rewind;
        default:
            return std::nullopt;
    }
}

std::optional<PracticeTool> PracticeToolOfButton(int button) {
    switch (button) {
        case kPadStart:
            return PracticeTool::Pause;
        case kPadRightShoulder:
            return PracticeTool::Step;
        case kPadLeftShoulder:
            return PracticeTool::Rewind;
        default:
            return std::nullopt;
    }
}

bool IsBackButton(int button) {
    return button == kPadEast || button == kPadBack;
}
