#include "platform/sdl/desktop.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/desktop_start.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/settings_keeper.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/sdl/close_signals.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/x11_errors.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

namespace {

// The class docks group the window by: the desktop entry's StartupWMClass, and its name, which
// is what the Wayland app id must be.
constexpr const char* kWindowClass = "org.fuselark.Fuselark";

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Asked before SDL looks for a display itself, which prints its own complaints.
bool DisplayNamed() {
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return true;
    }
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
}

// With no display SDL falls back to drivers that draw nowhere; a window there would be a game
// nobody sees. They count only when asked for by name.
bool ShowsOnAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    if (!invisible || (asked != nullptr && std::strstr(asked, driver) != nullptr)) {
        return true;
    }
    SDL_SetError("only the '%s' video driver is available", driver);
    return false;
}

}  // namespace

int RunDesktop(const DesktopOptions& options) {
    // A bad replay file is found before any window opens.
    std::optional<ScriptFeeder> replay;
    std::optional<std::uint64_t> scriptSeed;
    if (!LoadReplay(options, &replay, &scriptSeed)) {
        return kBadReplayStatus;
    }
    const std::uint64_t seed = GameSeed(options, scriptSeed, ClockSeed());

    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL reads the class from its environment when video starts; one the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    LetSendsToClosedWindowsPass();
    CloseSignals closeSignals;
    if (!DisplayNamed() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !ShowsOnAScreen()) {
        std::fprintf(stderr,
                     "fuselark: no display found (SDL: %s); try 'fuselark --headless --script "
                     "FILE'\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    closeSignals.Start();
    // A controller is welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    InputRecorder recorder(std::cerr);
    const std::optional<std::string> settingsPath = SettingsPath();
    const LoadedSettings loaded =
        ReadSettingsFile(settingsPath, "neither XDG_CONFIG_HOME nor HOME is an absolute path");
    SettingsKeeper keeper(settingsPath, loaded);

    int status = 0;
    std::optional<bool> raisedOtherCopy;
    // The record as the program starts: a recording dropped on the window starts from it.
    const RecordBytes record = GameRecord();
    const std::vector<std::uint8_t> freshRecord(
        static_cast<std::uint8_t*>(record.address),
        static_cast<std::uint8_t*>(record.address) + record.size);
    std::uint64_t gameSeed = seed;
    for (bool first = true;; first = false) {
        SdlBackendOptions backendOptions =
            WindowBackendOptionsFor(options, loaded.settings, gameSeed, recorder, replay, keeper);
        if (!first) {
            backendOptions.recorder = nullptr;  // the recording was the first game's
        }
        SdlBackend backend(backendOptions);
        ResetPlatform();
        std::memcpy(record.address, freshRecord.data(), freshRecord.size());
        InstallBackend(&backend);
        SeedRandom(gameSeed);
        status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
        if (first) {
            raisedOtherCopy = backend.RaisedOtherCopy();
        }
        if (!raisedOtherCopy) {
            if (first) {
                recorder.Finish(LogicalNow());
            }
            WriteDumpAtExit();
        }
        InstallBackend(nullptr);
        if (!backend.WindowError().empty()) {
            std::fprintf(stderr, "%s\n", backend.WindowError().c_str());
            status = 1;
            break;
        }
        if (!raisedOtherCopy && !recorder.Failure().empty()) {
            status = 2;  // the recording was refused or is incomplete: said on stderr
        }
        std::optional<Script> dropped = backend.TakeDroppedReplay();
        if (!dropped || raisedOtherCopy) {
            break;
        }
        // The same default as the headless runner, so that both play the same game.
        gameSeed = dropped->seed.value_or(kDefaultScriptSeed);
        replay.emplace(std::move(*dropped));
    }
    closeSignals.Stop();
    SDL_Quit();
    return raisedOtherCopy ? ReportOtherCopy(options, *raisedOtherCopy) : status;
}
