#include "platform/sdl/desktop.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/sdl/close_signals.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/settings_keeper.h"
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

// FUSELARK_DUMP_AT_EXIT=FILE writes the game's record as JSON when the game ends, so that
// the tests can compare a game played in the window with its headless replay.
void WriteDumpAtExit() {
    const char* path = std::getenv("FUSELARK_DUMP_AT_EXIT");
    std::string error;
    if (path && *path && !WriteStateDump(GameFields(), path, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
    }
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

// A second start ends at once and says what became of the running copy: raised (status 0),
// or silent, stuck or too busy to take the request (status 1: the player sees no window). What
// it was asked to do with a file it cannot do, so it says so and fails.
int ReportOtherCopy(const DesktopOptions& options, bool raised) {
    const char* what = raised ? "the game is already running; its window was raised"
                              : "the game is already running, but its window did not answer";
    const std::string& file = options.record.empty() ? options.replay : options.record;
    if (file.empty() && raised) {
        std::printf("fuselark: %s\n", what);
        return 0;
    }
    if (file.empty()) {
        std::fprintf(stderr, "fuselark: %s\n", what);
        return 1;
    }
    std::fprintf(stderr, "fuselark: %s; %s %s was not done: close the running game first\n", what,
                 options.record.empty() ? "--replay" : "--record", file.c_str());
    return 1;
}

// The settings file, reported once when it cannot be used.
LoadedSettings ReadSettingsFile(const std::optional<std::string>& path) {
    if (!path) {
        std::fprintf(stderr,
                     "fuselark: neither XDG_CONFIG_HOME nor HOME is an absolute path: the "
                     "settings are neither read nor written\n");
        return {};
    }
    LoadedSettings loaded = LoadSettings(*path);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "fuselark: %s (the settings file is ignored)\n",
                     loaded.problem.c_str());
    }
    return loaded;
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
    std::uint64_t seed = options.seed.value_or(scriptSeed.value_or(ClockSeed()));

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
    const LoadedSettings loaded = ReadSettingsFile(settingsPath);
    SettingsKeeper keeper(settingsPath, loaded);

    int status = 0;
    std::optional<bool> raisedOtherCopy;
    {
        SdlBackendOptions backendOptions;
        // The command line wins over the settings file.
        backendOptions.scale = options.scale > 0 ? options.scale : loaded.settings.scale;
        backendOptions.fullscreen = options.fullscreen || loaded.settings.fullscreen;
        backendOptions.settings = loaded.settings;
        backendOptions.recorder = options.record.empty() ? nullptr : &recorder;
        backendOptions.recordPath = options.record;
        backendOptions.seed = seed;
        backendOptions.replay = replay ? &*replay : nullptr;
        backendOptions.practice = options.practice || loaded.settings.practice;
        backendOptions.menuKeys = loaded.settings.menuKeys;
        backendOptions.keeper = &keeper;
        SdlBackend backend(backendOptions);
        ResetPlatform();
        InstallBackend(&backend);
        SeedRandom(seed);
        status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
        raisedOtherCopy = backend.RaisedOtherCopy();
        if (!raisedOtherCopy) {
            recorder.Finish(LogicalNow());
            WriteDumpAtExit();
        }
        InstallBackend(nullptr);
        if (!backend.WindowError().empty()) {
            std::fprintf(stderr, "%s\n", backend.WindowError().c_str());
            status = 1;
        } else if (!raisedOtherCopy && !recorder.Failure().empty()) {
            status = 2;  // the recording was refused or is incomplete: said on stderr
        }
    }
    closeSignals.Stop();
    SDL_Quit();
    return raisedOtherCopy ? ReportOtherCopy(options, *raisedOtherCopy) : status;
}
