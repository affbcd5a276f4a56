#include "support/practice_play.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "app/game_state.h"
#include "platform/headless/runner.h"
#include "platform/random.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark-practice-" + std::string(name) + "-" + std::to_string(getpid()) + ".scn"))
        .string();
}

Ended Play(std::vector<LoopEvent> events, EventTimes times, const std::string& recording,
           const std::function<void(FakeSystem&, LoopBackend&)>& setUp) {
    ResetPlatform();
    game = GameState{};
    SeedRandom(kPracticeSeed);
    std::ostringstream errors;
    InputRecorder recorder(errors);
    if (!recording.empty()) {
        EXPECT_TRUE(recorder.Start(recording, kPracticeSeed));
    }
    PlainCodec codec;
    FakeSystem system(std::move(events), times);
    LoopBackend backend(system, recording.empty() ? nullptr : &recorder, nullptr);
    backend.Loop().EnablePractice(codec);
    Ended ended;
    system.atClose = [&] {
        ended.last.clock = LogicalNow();
        CaptureMachine(&ended.last.machine);
        ended.last.dump = StateDumpJson(GameFields());
        ended.last.screen = Screen();
    };
    if (setUp) {
        setUp(system, backend);
    }
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    recorder.Finish(LogicalNow());
    EXPECT_EQ(errors.str(), "");
    ended.gameMs = LogicalNow();
    ended.realMs = system.clock.now;
    ended.rewinds = system.rewinds;
    ended.sleeps = backend.sleeps;
    return ended;
}

Moment ReplayHeadlessUntil(const std::string& recording, std::uint64_t until) {
    std::ifstream file(recording);
    std::string text;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("at ", 0) == 0 && std::stoull(line.substr(3)) > until) {
            break;
        }
        text += line + "\n";
    }
    text += "at " + std::to_string(until) + "\n";
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(recording, text, GameWorld(), &script, &error)) << error;
    game = GameState{};
    Moment there;
    PlayScript(std::move(script), GameWorld(), PlayOutputs{},
               [] { return WinMain(HINSTANCE(1), nullptr, nullptr, 0); });
    there.clock = LogicalNow();
    there.dump = StateDumpJson(GameFields());
    there.screen = Screen();
    ResetPlatform();
    return there;
}

std::vector<LoopEvent> RecordedGame(const char* name, std::uint64_t until) {
    Script script;
    std::string error;
    std::string path = FUSELARK_SOURCE_DIR "/tests/golden/";
    path += name;
    EXPECT_TRUE(LoadScript(path, GameWorld(), &script, &error)) << error;
    std::vector<LoopEvent> events = EventsOfScript(script);
    std::erase_if(events, [until](const LoopEvent& e) { return e.at >= until; });
    events.push_back({until, LoopEvent::Kind::Close});
    return events;
}

std::vector<std::uint64_t> LivesLostBy(const std::vector<LoopBackend::Pause>& sleeps) {
    constexpr std::uint64_t kTryAgainMs = 1000;
    constexpr std::uint64_t kGameOverMs = 500;
    std::vector<std::uint64_t> lost;
    for (std::size_t i = 0; i < sleeps.size();) {
        std::size_t end = i + 1;
        while (end < sleeps.size() && sleeps[end].start == sleeps[end - 1].end) {
            ++end;
        }
        for (std::size_t j = i; j < end; ++j) {
            const std::uint64_t ms = sleeps[j].end - sleeps[j].start;
            if (ms == kTryAgainMs || ms == kGameOverMs) {
                lost.push_back(sleeps[i].start);
                break;
            }
        }
        i = end;
    }
    return lost;
}
