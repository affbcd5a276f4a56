// How a backend that plays in real time (the desktop window, the web page) moves the logical
// clock against the real one. The logical clock never runs ahead of the real clock; it stops
// while the game cannot be seen (a minimized window, a hidden page). Time waited with nothing
// due is kept whole: the clock jumps over it, and timers coalesce, so nothing is played back
// fast. Real time past the point the program should have woken at (a stopped process, a
// suspended laptop, a handler that hung) is a stall: beyond a short lag it is dropped instead
// of being played back at full speed. Slowed down (the practice tools' slow motion), the
// logical clock runs at a whole fraction of the real one: a logical millisecond is still one
// of the game's, only longer in coming. Pure logic over an injected real clock, so that it can
// be tested without waiting.
#pragma once

#include <cstdint>
#include <optional>

// Milliseconds of real time from some fixed start.
class RealClock {
 public:
    virtual ~RealClock() = default;
    virtual std::uint64_t NowMs() = 0;
};

// Beyond this lag behind the real clock past a wake-up point, the logical clock stops trying
// to catch up.
constexpr std::uint64_t kMaxLagMs = 250;

// Why the logical clock stands still; it runs while nothing holds it.
enum class PauseReason : unsigned {
    Hidden = 1,     // the window is minimized or the page hidden
    Unfocused = 2,  // another window has the focus, and the settings ask to pause then
    Player = 4,     // the player's pause (the practice tools)
};

class ClockPacer {
 public:
    explicit ClockPacer(RealClock& real);

    // The logical time the real clock has reached: real time since the start, less the time
    // spent paused and the time dropped.
    std::uint64_t Reached() const;

    void Pause(PauseReason reason = PauseReason::Hidden);
    void Resume(PauseReason reason = PauseReason::Hidden);
    bool Paused() const { return reasons_ != 0; }
    bool PausedFor(PauseReason reason) const {
        return (reasons_ & static_cast<unsigned>(reason)) != 0;
    }

    // While paused: Reached() moves on to `logical` at once (one step of a paused game).
    void StepTo(std::uint64_t logical);

    // From now on the logical clock runs at 1/slowdown of the real one (1: full speed).
    void SetSlowdown(int slowdown);
    int Slowdown() const { return slowdown_; }

    // The program should have woken at logical time `wake` (a timer's due time, the end of a
    // Sleep, a replay's next step): drops whatever of Reached() lies more than kMaxLagMs
    // beyond it.
    void DropStall(std::uint64_t wake);

    // Forgets any lag of `now` behind the real clock: after a one-off delay such as opening
    // the window, which the game should not see as time to catch up.
    void Resync(std::uint64_t now);

    // The game's clock was put to `now` (a rewind, a replay sought forward): Reached() is
    // `now` from here and runs on from it.
    void JumpTo(std::uint64_t now);

    // How long to wait in the system (real milliseconds) until Reached() gets to `target`: 0
    // once it has, none (wait for an event) while paused.
    std::optional<std::uint64_t> WaitUntil(std::uint64_t target) const;

 private:
    // The real clock as the logical one counts it: stopped while paused.
    std::uint64_t RealNow() const;

    RealClock& real_;
    // Reached() is base_ + (RealNow() - realBase_) / slowdown_: the logical time at realBase_,
    // moved by the milliseconds dropped, stepped over and gone back over by a rewind.
    std::uint64_t realBase_;
    std::int64_t base_ = 0;
    int slowdown_ = 1;
    unsigned reasons_ = 0;  // PauseReason bits
    std::uint64_t pausedAt_ = 0;
};

// What WaitForInput does next.
struct WaitDecision {
    enum class Kind {
        Deliver,        // advance the clock to clockTo and deliver the oldest waiting input
        ReachDeadline,  // advance the clock to the deadline and return
        Wait,           // wait in the system (waitMs, or for an event when none) and decide again
    };
    Kind kind = Kind::Wait;
    std::uint64_t clockTo = 0;
    std::optional<std::uint64_t> waitMs;
};

// The rule, shared with the headless runner so that a recorded game replays the same: the
// oldest waiting input, made at logical time inputMade, enters the queue at that time (never
// below now, never beyond the time the real clock has reached), but only while that is before
// the next deadline; otherwise the deadline is reached first, its timer handled, and the input
// waits for the next call. A stall past the deadline is dropped first; with no deadline the
// clock may jump by any amount.
WaitDecision DecideWait(std::uint64_t now, bool hasDeadline, std::uint64_t deadline,
                        std::optional<std::uint64_t> inputMade, ClockPacer& pacer);
