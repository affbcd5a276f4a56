// The keys and controller buttons of the desktop editions as they are without a settings file:
// which buttons are game keys and which mean "back", and the practice tools' keys and buttons.
// Keys by scancode and buttons by number (key_names.h), so both editions have the same.
#pragma once

#include <optional>

#include "platform/toolkit/practice_tool.h"
#include "platform/types.h"

// The buttons by their numbers.
enum PadButtonNumber : int {
    kPadSouth = 0,
    kPadEast = 1,
    kPadBack = 4,
    kPadStart = 6,
    kPadLeftShoulder = 9,
    kPadRightShoulder = 10,
    kPadUp = 11,
    kPadDown = 12,
    kPadLeft = 13,
    kPadRight = 14,
};

// The virtual key of a controller button: the d-pad and the south button.
std::optional<UINT> GameKeyOfButton(int button);

// The buttons that mean "back" in a menu: the east button and Back.
bool IsBackButton(int button);

// The practice tool a key (by its place) or a controller button stands for unless the settings
// say otherwise: the toolkit's table (platform/toolkit/practice_keys.h).
std::optional<PracticeTool> PracticeToolOfScancode(int scancode);
std::optional<PracticeTool> PracticeToolOfButton(int button);
