// Games played through the window's paced loop on the faked system with the practice tools on,
// and what they ended as; a recording played headless to a moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/paced_system.h"

constexpr std::uint64_t kPracticeSeed = 6;

// A file name in the temporary folder, of this test process.
std::string TempPath(const char* name);

// A moment of a game: what the game was then.
struct Moment {
    std::uint64_t clock = 0;
    MachineImage machine;
    std::string dump;
    std::vector<std::uint32_t> screen;
};

struct Ended {
    Moment last;  // as the close came
    std::uint64_t gameMs = 0;
    std::uint64_t realMs = 0;
    std::vector<FakeSystem::Rewind> rewinds;
    std::vector<LoopBackend::Pause> sleeps;
};

// Plays the game on the faked system with the practice tools on, recording it to `recording`
// when given; `setUp` sees the system and the backend before the game starts.
Ended Play(std::vector<LoopEvent> events, EventTimes times, const std::string& recording = "",
           const std::function<void(FakeSystem&, LoopBackend&)>& setUp = {});

// The recording played headless up to a game time: the state there and the picture.
Moment ReplayHeadlessUntil(const std::string& recording, std::uint64_t until);

// The input of a golden game before `until`, as events, and the close at `until`.
std::vector<LoopEvent> RecordedGame(const char* name, std::uint64_t until);

// Where the game lost a life, by its pauses: each run of pauses one after another that holds
// the TRY AGAIN pause or the game over's began at the moment the life was lost.
std::vector<std::uint64_t> LivesLostBy(const std::vector<LoopBackend::Pause>& sleeps);
