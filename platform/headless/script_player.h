// The headless backend: no window, the logical clock jumps, and input comes from a scenario
// script. The script is read wherever the program waits for a message with nothing ready.
//
// Promises (docs/scenarios.md has the full rules):
// - Input commands only queue. Each queued message is given to the core (PostInput), one at a
//   time, when the program next waits with nothing ready, stamped with the clock then.
// - wait/at set a target time T. While it stands, a wait with a deadline at or before T jumps
//   the clock to the deadline; otherwise the clock jumps to T (never backwards) and the script
//   goes on. A wait that would carry the clock past 2^63 - 1 ms stops the run (status 2).
// - Sleep jumps the clock and does not read the script.
// - At the end of the script: a last wait 0, then the end outputs, then PostQuitMessage(0);
//   any later wait returns at once.
// - A failed check or an output that cannot be written throws ScriptStop out of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/backend.h"
#include "platform/script.h"

class ScriptPlayer : public Backend {
 public:
    // atEnd runs once, at the end of the script, before the program is told to quit.
    ScriptPlayer(const Script& script, const ScriptWorld& world, std::function<void()> atEnd);

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override;
    void SleepFor(std::uint32_t ms) override;

    // Whether the player itself ended the program at the end of the script.
    bool QuitPosted() const { return quitPosted_; }

    // After the program's message loop has returned by itself: drops input still queued and
    // runs what is left of the script, where only checks and output may stand, then the end
    // outputs. Throws ScriptStop.
    void FinishAfterProgramEnded();

 private:
    struct PendingInput {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    void RunCommandsUntilWait();
    void Queue(const ScriptCommand& command);

    const Script& script_;
    const ScriptWorld& world_;
    std::function<void()> endOutputs_;
    std::size_t nextCommand_ = 0;
    std::deque<PendingInput> pending_;
    bool waiting_ = false;
    std::uint64_t target_ = 0;
    bool finalWaitDone_ = false;
    bool quitPosted_ = false;
    std::uint64_t waitsAfterQuit_ = 0;
    WORD lastPressX_ = 0;
    WORD lastPressY_ = 0;
};
