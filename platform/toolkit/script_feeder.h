// The input of a scenario script, given to the program by the one rule every host follows
// (the headless runner, a replay in the desktop window, a replay in a browser), so that a
// script plays the same game wherever it is played. docs/scenarios.md has the rule in full.
//
// Promises:
// - Input commands only queue messages, stamped with the script's time where they stand.
// - While the program waits with nothing ready (Next): queued input first, one message per
//   wait; else the current wait or at runs the program up to its target T, handing out the
//   timers due at or before T; else the next command is read.
// - When a Sleep ends (NextInputOfSleep): the queued input, then that of the commands
//   following a wait or at whose target falls before the pause's end, in order, each stamped
//   with that target. Reading goes on through input and at; it stops at the first target at
//   or after the end, at a wait (it counts from the program's next wait), at any other
//   command (it waits for the program to wait), and at the end of the script.
// - At the end of the script, a last wait 0, then Finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/script.h"
#include "platform/types.h"

// One input message and the logical time it was made at.
struct ScriptInput {
    std::uint64_t time = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct FeedStep {
    enum class Kind {
        Deliver,    // give `input` to the program now (PostInputAt)
        AdvanceTo,  // move the clock to clockTo and return from the wait
        Command,    // run `command` now: a check, set, board or output
        Failed,     // the script cannot go on: `error` says why
        Finished,   // the script is over
        Limit,      // the next step would carry the clock past the limit given to Next
    };
    Kind kind = Kind::Finished;
    ScriptInput input;
    std::uint64_t clockTo = 0;
    ScriptCommand command;
    std::string error;
};

class ScriptFeeder {
 public:
    explicit ScriptFeeder(Script script);

    // The program waits with nothing ready: the clock is `now`, the next timer falls due at
    // `deadline` when there is one. The feeder never carries the clock past `limit`: it
    // answers Limit instead, and stays where it is.
    FeedStep Next(std::uint64_t now, bool hasDeadline, std::uint64_t deadline,
                  std::uint64_t limit = UINT64_MAX);

    // A Sleep ends at `end`: the next input made before `end`, to enter the queue now; false
    // when there is no more.
    bool NextInputOfSleep(std::uint64_t end, ScriptInput* out);

    // After the program has ended by itself: the commands not read yet, one by one; none at
    // the end. Queued input is dropped.
    std::optional<ScriptCommand> TakeUnread();

    const Script& Played() const { return script_; }

    // Input queued and not handed over yet: the input commands of a stretch of the script, all
    // made at one time. Kept as the stretch, not as its messages: a script of a million taps
    // read at once queues one stretch. The commands in it that are not input are passed over.
    struct QueuedInput {
        std::uint64_t time = 0;
        std::size_t from = 0;     // the next command of the stretch
        std::size_t to = 0;       // one past its last
        bool pressGiven = false;  // the tap at `from` has had its press handed over
    };

    // Where the feeder stands in its script. Put back (GoTo) together with the machine as it
    // was then, the feeder goes on as it went from there.
    struct Position {
        std::size_t next = 0;
        std::deque<QueuedInput> queued;
        bool waiting = false;
        std::uint64_t target = 0;
        bool finalWaitDone = false;
        LPARAM lastPress = 0;  // the last press handed over: a release's point
    };
    Position Where() const;
    void GoTo(const Position& position);

 private:
    // Queues the input command at index `command`, made at `time`.
    void Queue(std::size_t command, std::uint64_t time);
    // Whether input is queued: stretches with nothing left to hand over are let go.
    bool HasQueued();
    // The next queued input, taken; there must be one (HasQueued).
    ScriptInput TakeQueued();
    // The target of a wait or at read at `time`; false when it would pass the latest time.
    bool TargetOf(const ScriptCommand& command, std::uint64_t time, std::uint64_t* target) const;

    Script script_;
    std::size_t next_ = 0;
    std::deque<QueuedInput> queued_;
    bool waiting_ = false;  // a wait or at runs the program up to target_
    std::uint64_t target_ = 0;
    bool finalWaitDone_ = false;
    LPARAM lastPress_ = 0;
};

// The inputs as a script: `at` each input's time, then the input. A release is the release of
// the press before it, as in every script.
Script ScriptOfInputs(const std::string& fileName, const std::vector<ScriptInput>& inputs);

// The game time a script's waits and ats bring it to: a recording's length.
std::uint64_t ScriptLength(const Script& script);

// Whether a script holds nothing but input and waits, as a replay must; false with
// "FILE:LINE: only input can be replayed" otherwise.
bool OnlyInput(const Script& script, std::string* error);
