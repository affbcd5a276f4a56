#include "platform/web/web_main.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/random.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/toolkit/user_text.h"
#include "platform/web/page_bridge.h"
#include "platform/window.h"

namespace {

WebBackend* runningBackend = nullptr;

struct WebOptions {
    std::optional<std::uint64_t> seed;
    std::string replay;     // a recording in the page's folder
    bool practice = false;  // the practice tools from the start
    bool menuKeys = true;   // the arrows, Enter and Escape work the menus
};

bool ParseOptions(int argc, char** argv, WebOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--seed" && i + 1 < argc) {
            // The rule of the other editions' command line, in its words.
            const std::string_view text = argv[++i];
            options->seed = WholeNumber(text, 0, UINT64_MAX);
            if (!options->seed) {
                *error = "fuselark: --seed: " + NotAWholeNumber(text, 0, UINT64_MAX);
                return false;
            }
        } else if (name == "--replay" && i + 1 < argc) {
            options->replay = argv[++i];
        } else if (name == "--practice") {
            options->practice = true;
        } else if (name == "--no-menu-keys") {
            options->menuKeys = false;
        } else {
            *error = "fuselark: unknown option '" + name + "'";
            return false;
        }
    }
    return true;
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    TellPageGameEnded(2);
    return 2;
}

}  // namespace

WebBackend* RunningBackend() {
    return runningBackend;
}

int main(int argc, char** argv) {
    WebOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        return Fail(error);
    }
    // Alive after the game ends: the page still asks for the last picture and the record.
    static std::optional<ScriptFeeder> replay;
    std::optional<std::uint64_t> scriptSeed;
    if (!options.replay.empty()) {
        Script script;
        if (!LoadScript(options.replay, GameWorld(), &script, &error) ||
            !OnlyInput(script, &error)) {
            return Fail("fuselark: " + error);
        }
        // The headless runner's default, so that both play the same game.
        scriptSeed = script.seed.value_or(kDefaultScriptSeed);
        replay.emplace(std::move(script));
    }
    const std::uint64_t seed = options.seed.value_or(scriptSeed.value_or(ClockSeed()));

    static InputRecorder recorder(std::cerr);
    recorder.Start(kRecordingPath, seed);
    static WebBackend backend(&recorder, replay ? &*replay : nullptr, options.menuKeys);
    ResetPlatform();
    InstallBackend(&backend);
    runningBackend = &backend;
    // A replay has the tools always: it is sought with them.
    if (options.practice || replay) {
        backend.SetPractice(true);
    }
    if (PageHidden()) {
        backend.PageVisible(false);  // opened in the background: the clock waits to be seen
    }
    SeedRandom(seed);
    const int status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    recorder.Finish(LogicalNow());
    TellPageGameEnded(status);
    return status;
}
