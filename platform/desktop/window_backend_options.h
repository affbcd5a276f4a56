// What a desktop edition's window backend (the Linux one on SDL, the Windows one) is started
// with, and how the command line and the settings file make it, the same on both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/desktop_options.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/settings_keeper.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script_feeder.h"

struct WindowBackendOptions {
    int scale = 0;  // 0: the largest that fits the display
    bool fullscreen = false;
    Settings settings;  // the display, keys, buttons, screenshot folder, pause on focus loss
    InputRecorder* recorder = nullptr;  // null: not recording
    std::string recordPath;             // started once the window opens, not before:
    std::uint64_t seed = 0;             // a second start must not touch the recording
    ScriptFeeder* replay = nullptr;     // null: the player's input drives the game
    bool practice = false;              // the practice tools: pause, step, rewind
    bool menuKeys = true;               // the keyboard's and the controller's menus
    SettingsKeeper* keeper = nullptr;   // told of each change of the window; null: none kept
};

// The command line wins over the settings file; the recorder records only when asked to.
inline WindowBackendOptions WindowBackendOptionsFor(const DesktopOptions& options,
                                                    const Settings& settings, std::uint64_t seed,
                                                    InputRecorder& recorder,
                                                    std::optional<ScriptFeeder>& replay,
                                                    SettingsKeeper& keeper) {
    WindowBackendOptions chosen;
    chosen.scale = options.scale > 0 ? options.scale : settings.scale;
    chosen.fullscreen = options.fullscreen || settings.fullscreen;
    chosen.settings = settings;
    chosen.recorder = options.record.empty() ? nullptr : &recorder;
    chosen.recordPath = options.record;
    chosen.seed = seed;
    chosen.replay = replay ? &*replay : nullptr;
    chosen.practice = options.practice || settings.practice;
    chosen.menuKeys = settings.menuKeys;
    chosen.keeper = &keeper;
    return chosen;
}
