#include "platform/win32/desktop.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/toolkit/state_dump.h"
#include "platform/win32/system_window.h"
#include "platform/win32/win32_backend.h"
#include "platform/window.h"

namespace {

// FUSELARK_DUMP_AT_EXIT=FILE writes the game's record as JSON when the game ends, so that
// the tests can compare a game played in the window with its headless replay.
void WriteDumpAtExit() {
    const char* path = std::getenv("FUSELARK_DUMP_AT_EXIT");
    std::string error;
    if (path != nullptr && *path != '\0' && !WriteStateDump(GameFields(), path, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
    }
}

// A second start ends at once, the running copy raised; what it was asked to do with a file
// it cannot do, so it says so and fails.
int ReportOtherCopy(const DesktopOptions& options, bool raised) {
    const char* what = raised ? "the game is already running; its window was raised"
                              : "the game is already running, but its window did not answer";
    const std::string& file = options.record.empty() ? options.replay : options.record;
    if (file.empty()) {
        std::printf("fuselark: %s\n", what);
        return 0;
    }
    std::fprintf(stderr, "fuselark: %s; %s %s was not done: close the running game first\n", what,
                 options.record.empty() ? "--replay" : "--record", file.c_str());
    return 1;
}

}  // namespace

int RunDesktop(const DesktopOptions& options) {
    // A bad replay file is found before any window opens.
    std::optional<ScriptFeeder> replay;
    std::optional<std::uint64_t> scriptSeed;
    if (!options.replay.empty()) {
        Script script;
        std::string error;
        if (!LoadScript(options.replay, GameWorld(), &script, &error) ||
            !OnlyInput(script, &error)) {
            std::fprintf(stderr, "fuselark: %s\n", error.c_str());
            return 2;
        }
        // The same default as the headless runner, so that both play the same game.
        scriptSeed = script.seed.value_or(kDefaultScriptSeed);
        replay.emplace(std::move(script));
    }
    const std::uint64_t seed = options.seed.value_or(scriptSeed.value_or(SystemNowMs()));

    InputRecorder recorder(std::cerr);
    int status = 0;
    Win32BackendOptions backendOptions;
    backendOptions.scale = options.scale;
    backendOptions.fullscreen = options.fullscreen;
    backendOptions.recorder = options.record.empty() ? nullptr : &recorder;
    backendOptions.recordPath = options.record;
    backendOptions.seed = seed;
    backendOptions.replay = replay ? &*replay : nullptr;
    backendOptions.practice = options.practice;
    Win32Backend backend(backendOptions);
    ResetPlatform();
    InstallBackend(&backend);
    SeedRandom(seed);
    status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    const std::optional<bool> raisedOtherCopy = backend.RaisedOtherCopy();
    if (!raisedOtherCopy) {
        recorder.Finish(LogicalNow());
        WriteDumpAtExit();
    }
    InstallBackend(nullptr);
    if (!backend.WindowError().empty()) {
        std::fprintf(stderr, "%s\n", backend.WindowError().c_str());
        return 1;
    }
    if (raisedOtherCopy) {
        return ReportOtherCopy(options, *raisedOtherCopy);
    }
    return recorder.Failure().empty() ? status : 2;
}
