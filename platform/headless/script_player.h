// The headless backend: no window, the logical clock jumps, and input comes from a scenario
// script, given by the core's ScriptFeeder (docs/scenarios.md has the full rules).
//
// Promises:
// - While the program waits with nothing ready, the script is played on: queued input first,
//   one message per wait; a wait or at jumps the clock to the next due timer or to its
//   target, never backwards; checks, set, board and output run where they stand. A wait that
//   would carry the clock past 2^63 - 1 ms stops the run (status 2).
// - At the end of a Sleep the input the script times inside the pause enters the queue,
//   each message stamped with its own time.
// - At the end of the script: a last wait 0, then the end outputs, then PostQuitMessage(0);
//   any later wait returns at once.
// - A failed check or an output that cannot be written throws ScriptStop out of the program.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"

class ScriptPlayer : public Backend {
 public:
    // atEnd runs once, at the end of the script, before the program is told to quit.
    ScriptPlayer(Script toPlay, const ScriptWorld& reach, std::function<void()> atEnd);

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override;
    void SleepFor(std::uint32_t ms) override;

    // Whether the player itself ended the program at the end of the script.
    bool QuitPosted() const { return quitPosted_; }

    // After the program's message loop has returned by itself: drops input still queued and
    // runs what is left of the script, where only checks and output may stand, then the end
    // outputs. Throws ScriptStop.
    void FinishAfterProgramEnded();

 private:
    ScriptFeeder feeder_;
    const ScriptWorld& world_;
    std::function<void()> endOutputs_;
    bool quitPosted_ = false;
    std::uint64_t waitsAfterQuit_ = 0;
};
