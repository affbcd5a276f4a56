// --replay FILE: gives the inputs of a script to the game by the same rules as the headless
// runner, so that a replay in the window and a headless run of the same file are the same
// game. Only input can be replayed: seed, wait, at, press, release, tap, keydown, keyup.
// Pure logic: the window backend waits in real time for the clock values it is given.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/script.h"
#include "platform/types.h"

struct ReplayInput {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct ReplayStep {
    enum class Kind {
        Deliver,    // give `input` to the game now
        AdvanceTo,  // let the clock reach clockTo (in real time), then return
        Finished,   // nothing more to replay
    };
    Kind kind = Kind::Finished;
    ReplayInput input;
    std::uint64_t clockTo = 0;
};

class ReplayFeeder {
 public:
    // Takes the commands of a parsed script; false with "FILE:LINE: only input can be
    // replayed" when it holds anything else.
    bool Load(const Script& script, std::string* error);

    // What WaitForInput does next, given the clock and the next deadline.
    ReplayStep Next(std::uint64_t now, bool hasDeadline, std::uint64_t deadline);

 private:
    void Read(const ScriptCommand& command, std::uint64_t now);

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::deque<ReplayInput> pending_;
    bool waiting_ = false;
    std::uint64_t target_ = 0;
    LPARAM lastPress_ = 0;
};
