// The names of keys and controller buttons in the settings file, the same on every desktop
// edition: keys by where they sit (their USB usage, which the Linux edition's SDL calls a
// scancode; the Windows edition turns its scan codes into them), buttons by their number in
// the desktop's controller layout. One settings file means the same keys on both systems.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Keys are numbered below this; not every number has a name.
constexpr int kScancodeCount = 512;
// A controller's buttons: the south, east, west and north buttons (0 to 3), back, guide, start,
// the sticks, the shoulders, the d-pad's up, down, left and right (11 to 14), and the rest.
constexpr int kPadButtonCount = 21;

// The key's name ("Left", "Keypad Enter"); empty when it has none.
std::string_view ScancodeName(int scancode);
// The key of that name, without regard to case: the first of those that share it.
std::optional<int> ScancodeNamed(std::string_view name);

// The button's name ("a", "dpleft"); empty when out of range.
std::string_view PadButtonName(int button);
std::optional<int> PadButtonNamed(std::string_view name);
