#include "platform/web/web_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/random.h"
#include "platform/web/page_bridge.h"
#include "platform/window.h"

namespace {

WebBackend* runningBackend = nullptr;

struct WebOptions {
    std::optional<std::uint64_t> seed;
};

bool ParseOptions(int argc, char** argv, WebOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            const char* text = argv[++i];
            options->seed = std::strtoull(text, &end, 10);
            if (*text < '0' || *text > '9' || *end != '\0') {
                *error = std::string("fuselark: the seed '") + text + "' is not a number";
                return false;
            }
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

}  // namespace

WebBackend* RunningBackend() {
    return runningBackend;
}

int main(int argc, char** argv) {
    WebOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        TellPageGameEnded(2);
        return 2;
    }
    const std::uint64_t seed = options.seed.value_or(ClockSeed());

    // Alive after the game ends: the page still asks for the last picture and the record.
    static InputRecorder recorder(std::cerr);
    recorder.Start(kRecordingPath, seed);
    static WebBackend backend(&recorder);
    ResetPlatform();
    InstallBackend(&backend);
    runningBackend = &backend;
    SeedRandom(seed);
    const int status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    recorder.Finish(LogicalNow());
    TellPageGameEnded(status);
    return status;
}
