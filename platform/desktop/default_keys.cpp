#include "platform/desktop/default_keys.h"

#include "platform/toolkit/practice_keys.h"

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

// The toolkit's one table: scancodes are the USB usages it knows keys by.
std::optional<PracticeTool> PracticeToolOfScancode(int scancode) {
    return PracticeToolOfKeyPlace(scancode);
}

std::optional<PracticeTool> PracticeToolOfButton(int button) {
    return PracticeToolOfPadButton(button);
}

bool IsBackButton(int button) {
    return button == kPadEast || button == kPadBack;
}
