// The settings the player makes in the window, kept in the settings file as they are made.
//
// Promises:
// - Each change of the window (full screen, the whole scale of its size, its display) that
//   alters the settings is written at once, so that it outlives a crash or a kill.
// - What the command line chose for one start (--scale, --fullscreen) is not written back, nor
//   a display the file names that is not there: only what the player changes in the window.
//   Once changed, the window's value is the player's for the rest of the run.
// - Without a settings file (no folder to keep it in) nothing is written; a file that cannot be
//   written is reported once, and the game goes on.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop/settings.h"

// How the window is: as it opened, and after each change.
struct WindowState {
    int scale = 0;  // the whole scale of the window's size; kept as it was while full screen
    bool fullscreen = false;
    int display = 0;
    bool operator==(const WindowState&) const = default;
};

class SettingsKeeper {
 public:
    // path: where the file is, if anywhere; loaded: what was read from it.
    SettingsKeeper(std::optional<std::string> path, const LoadedSettings& loaded);

    // The window changed from how it opened to `now`: writes what the player changed. Returns
    // the line to report when the file could not be written the first time; empty otherwise.
    std::string WindowChanged(const WindowState& opened, const WindowState& now);

    // The settings as the file holds them now.
    const Settings& Kept() const { return kept_; }

 private:
    std::optional<std::string> path_;
    Settings kept_;
    bool broken_;  // the file there has a fault: it is backed up before the first write
    bool reported_ = false;
    bool scaleChanged_ = false;
    bool fullscreenChanged_ = false;
    bool displayChanged_ = false;
};
