// The waiting and sleeping of a backend that plays in real time (the desktop window, the web
// page): the logical clock paced by the real one (ClockPacer), the system's input taken into
// the queue by the one rule for input, and a replay fed by the ScriptFeeder. Pure logic over a
// real clock and an event source, so that the tests drive the very loop the window runs.
//
// Promises:
// - Each input is stamped when the event source hands it over: the logical time the real
//   clock has reached, never below the clock.
// - While the game waits, one input (or one of the window's own actions) enters at a time,
//   by the rule of DecideWait.
// - A Sleep waits until the real clock has reached its end; then every input stamped before
//   the end enters at once, in its order, stamped with its own time (never below the pause's
//   start). The window's own actions wait for the game's next wait.
// - In a replay the player's input is ignored; the script's input enters by the same rules
//   as headless, at real speed; the window's own actions (screenshot, close) still act.
// - Every input that enters is recorded (when recording) with the stamp it entered with.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/types.h"

// The system's side: what the loop waits on.
class EventSource {
 public:
    virtual ~EventSource() = default;
    // Takes every event the system has, without waiting.
    virtual void TakeEvents() = 0;
    // Waits in the system for an event (at most timeoutMs when given) and takes it. May return
    // earlier, e.g. to show the picture.
    virtual void WaitForEvent(std::optional<std::uint64_t> timeoutMs) = 0;
    // F12: writes the picture.
    virtual void TakeScreenshot() = 0;
    // An input has just entered the queue.
    virtual void InputDelivered() {}
};

class PacedLoop {
 public:
    // recorder and replay may be null.
    PacedLoop(RealClock& real, EventSource& events, InputRecorder* recorder, ScriptFeeder* replay);

    // The Backend's two calls.
    void WaitForInput(bool hasDeadline, std::uint64_t deadline);
    void SleepFor(std::uint32_t ms);

    // What the event source finds.
    void QueueInput(UINT message, WPARAM wParam, LPARAM lParam);
    void QueueScreenshot();
    void QueueClose();

    ClockPacer& Pacer() { return pacer_; }
    const ClockPacer& Pacer() const { return pacer_; }

 private:
    struct Pending {
        enum class Kind { Input, Screenshot, Close };
        Kind kind = Kind::Input;
        ScriptInput input;  // time: when it came
    };

    void WaitForReplayInput(bool hasDeadline, std::uint64_t deadline);
    // Waits until the real clock reaches a logical time. With hostActions, screenshots are
    // taken meanwhile and a close ends the wait early (false).
    bool WaitRealTime(std::uint64_t logicalTarget, bool hostActions);
    void EnterInputOfSleep(std::uint64_t start, std::uint64_t end);
    // Returns true when WaitForInput must return.
    bool Perform(const Pending& pending, std::uint64_t stamp);
    void Deliver(const ScriptInput& input);
    // The script is over, failed or the player closed the window: the game is closed.
    void EndReplay();

    EventSource& events_;
    InputRecorder* recorder_;
    ScriptFeeder* replay_;
    bool replayOver_ = false;
    ClockPacer pacer_;
    std::deque<Pending> pending_;
    std::uint64_t lastStamp_ = 0;
};
