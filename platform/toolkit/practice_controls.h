// One host's keys and buttons of the practice tools (practice_keys.h), handed to its paced loop.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/toolkit/practice_keys.h"

class KeyframeCodec;
class PacedLoop;

// One host's keys and buttons of the tools, handed to its loop: a press acts, a held step or
// rewind acts again at its pace, and in a replay its keys seek. `bound` is the tool the host's
// settings give a key or button (a host without settings: the table's).
class PracticeControls {
 public:
    explicit PracticeControls(PacedLoop& loop) : loop_(loop) {}

    // A key pressed (or its repeat) or let go; true when it was the tools' (nothing of it
    // goes to the game). Off, the tools take no key.
    bool Key(bool down, int usage, std::optional<PracticeTool> bound, bool shift, bool repeat,
             std::uint64_t nowMs);
    bool PadButton(bool down, int button, std::optional<PracticeTool> bound, std::uint64_t nowMs);
    // A desktop edition's key, with its modifiers: Ctrl+P turns the tools on or off (their
    // keyframes packed by `codec`), and the release of its P is the switch's too; with Ctrl,
    // Alt or the system key held no other key is the tools'.
    struct DesktopKey {
        bool down = true;
        int usage = 0;
        bool shift = false;
        bool ctrl = false;
        bool alt = false;  // or the system key
        bool repeat = false;
    };
    bool KeyOfDesktop(const DesktopKey& key, std::optional<PracticeTool> bound, std::uint64_t nowMs,
                      KeyframeCodec& codec);
    // The tools on, from this moment of the game, or off; a replay keeps them.
    void TogglePractice(KeyframeCodec& codec);
    // A tool's button of the host's own (a page's), pressed or let go.
    void Button(bool down, PracticeAction action, std::uint64_t nowMs);
    // The held tools due to act again by now act.
    void RepeatHeld(std::uint64_t nowMs);
    std::optional<std::uint64_t> MsUntilRepeat(std::uint64_t nowMs) const {
        return held_.MsUntilDue(nowMs);
    }
    void LetGoOfAll() { held_.ReleaseAll(); }

 private:
    PacedLoop& loop_;
    HeldTools held_;
    bool swallowSwitchUp_ = false;  // the P of Ctrl+P is to be let go
};
