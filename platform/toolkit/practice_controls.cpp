#include "platform/toolkit/practice_controls.h"

#include "platform/toolkit/paced_loop.h"

bool PracticeControls::Key(bool down, int usage, std::optional<PracticeTool> bound, bool shift,
                           bool repeat, std::uint64_t nowMs) {
    if (!loop_.PracticeEnabled()) {
        return false;
    }
    if (loop_.ReplayEnd()) {
        if (const std::optional<std::int64_t> seek = ReplaySeekOfKeyPlace(usage, shift)) {
            if (down) {
                loop_.SeekBy(*seek);  // held, it seeks on at the key's own pace
            }
            return true;
        }
    }
    const std::optional<PracticeAction> action =
        bound ? std::optional(PracticeAction{shift ? WithShift(*bound) : *bound, 0})
              : PointOfKeyPlace(usage, shift);
    if (!action) {
        return false;
    }
    if (!down && bound) {
        held_.Release(*bound);  // whichever it was pressed as
        held_.Release(WithShift(*bound));
    } else if (!repeat) {
        Button(down, *action, nowMs);  // a held key acts again by its own measure
    }
    return true;
}

bool PracticeControls::PadButton(bool down, int button, std::optional<PracticeTool> bound,
                                 std::uint64_t nowMs) {
    if (!loop_.PracticeEnabled()) {
        return false;
    }
    if (loop_.ReplayEnd()) {
        if (const std::optional<std::int64_t> seek = ReplaySeekOfPadButton(button)) {
            if (down) {
                loop_.SeekBy(*seek);
            }
            return true;
        }
    }
    const std::optional<PracticeAction> action =
        bound ? std::optional(PracticeAction{*bound, 0}) : PointOfPadButton(button);
    if (!action) {
        return false;
    }
    Button(down, *action, nowMs);
    return true;
}

bool PracticeControls::KeyOfDesktop(const DesktopKey& key, std::optional<PracticeTool> bound,
                                    std::uint64_t nowMs, KeyframeCodec& codec) {
    if (key.down && IsPracticeSwitch(key.usage, key.ctrl)) {
        if (!key.repeat) {
            TogglePractice(codec);
        }
        swallowSwitchUp_ = true;
        return true;
    }
    if (!key.down && swallowSwitchUp_ && IsPracticeSwitch(key.usage, true)) {
        swallowSwitchUp_ = false;
        return true;
    }
    if (key.ctrl || key.alt) {
        return false;  // the window's own keys, or the game's
    }
    return Key(key.down, key.usage, bound, key.shift, key.repeat, nowMs);
}

void PracticeControls::TogglePractice(KeyframeCodec& codec) {
    if (loop_.ReplayEnd()) {
        return;
    }
    if (loop_.PracticeEnabled()) {
        loop_.DisablePractice();
    } else {
        loop_.EnablePractice(codec);
    }
    held_.ReleaseAll();
}

void PracticeControls::Button(bool down, PracticeAction action, std::uint64_t nowMs) {
    if (!down) {
        held_.Release(action.tool);
        return;
    }
    loop_.Use(action.tool, action.slot);
    held_.Press(action.tool, nowMs);
}

void PracticeControls::RepeatHeld(std::uint64_t nowMs) {
    if (!loop_.PracticeEnabled()) {
        held_.ReleaseAll();
        return;
    }
    while (const std::optional<PracticeTool> tool = held_.Due(nowMs)) {
        loop_.Use(*tool);
    }
}
