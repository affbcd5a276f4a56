// The practice tools' keys and buttons, one table for every host (the window, the page, the
// Windows edition), so that they all agree. A key is known by where it sits, by its USB usage
// (the number the desktop's and the Windows edition's scancodes are; the page's key codes map
// to it), whatever the layout: the key marked P on a US keyboard is P. A controller's buttons
// are numbered as the desktop's controllers number them (South 0, East 1, West 2, North 3,
// Back 4, Guide 5, Start 6, the sticks 7 and 8, the shoulders 9 and 10).
//
// While the tools are on:
// - P or Pause pauses and goes on; N steps to the next change of the picture (Shift+N: to the
//   next due instant); Backspace goes back 5 s (Shift: 1 s); R goes back to before the last
//   life lost (again: the one before); S is slow motion; 1 to 4 go to that practice point
//   (Shift+1 to 4: keep the present as it).
// - Controllers: Start pauses, the right shoulder steps, the left shoulder goes back, North
//   (Y) goes back to before the life lost, West (X) is slow motion, the left stick's press keeps
//   point 1 and the right stick's goes to it.
// - Ctrl+P turns the tools on or off during a game (the desktop's; the page has its switch).
// - In a replay: Left and Right seek 5 s back and on (Shift: a minute), Home to its start, End
//   to its end; on a controller, the d-pad's left and right.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/toolkit/practice_tool.h"

// A tool, and for a point its slot.
struct PracticeAction {
    PracticeTool tool = PracticeTool::Pause;
    int slot = 0;
    friend bool operator==(const PracticeAction&, const PracticeAction&) = default;
};

// The tool a key's place stands for unless a host's settings say otherwise, without Shift.
std::optional<PracticeTool> PracticeToolOfKeyPlace(int usage);
// The tool a controller's button stands for unless a host's settings say otherwise.
std::optional<PracticeTool> PracticeToolOfPadButton(int button);
// A tool pressed with Shift: the step to the next due instant, the short rewind; others are
// themselves.
PracticeTool WithShift(PracticeTool tool);
// The points' keys (1 to 4; with Shift, keep) and buttons (the sticks' presses), which no
// setting moves.
std::optional<PracticeAction> PointOfKeyPlace(int usage, bool shift);
std::optional<PracticeAction> PointOfPadButton(int button);

// Ctrl with this key turns the tools on or off.
bool IsPracticeSwitch(int usage, bool ctrl);

// In a replay: how far a key or a controller's button seeks, in game time (INT64_MIN / 2: to
// the start; INT64_MAX / 2: to the end).
std::optional<std::int64_t> ReplaySeekOfKeyPlace(int usage, bool shift);
std::optional<std::int64_t> ReplaySeekOfPadButton(int button);

// A held step or rewind acts again after a first delay, then every period (real time); the
// other tools act once a press.
struct HeldRepeat {
    std::uint64_t firstMs;
    std::uint64_t everyMs;
};
std::optional<HeldRepeat> HeldRepeatOf(PracticeTool tool);

// The tools held down now, and when each acts again.
class HeldTools {
 public:
    // Pressed at real time nowMs (a key's own repeats are not presses).
    void Press(PracticeTool tool, std::uint64_t nowMs);
    void Release(PracticeTool tool);
    void ReleaseAll() { count_ = 0; }
    // The next tool due to act again by nowMs, if any: it is then due a period later.
    std::optional<PracticeTool> Due(std::uint64_t nowMs);
    // In how many real milliseconds one is due; none while none is held.
    std::optional<std::uint64_t> MsUntilDue(std::uint64_t nowMs) const;

 private:
    struct Held {
        PracticeTool tool;
        std::uint64_t nextMs;
    };
    static constexpr int kMostHeld = 4;
    Held held_[kMostHeld] = {};
    int count_ = 0;
};
