#include "platform/desktop/settings_keeper.h"

#include <utility>

SettingsKeeper::SettingsKeeper(std::optional<std::string> path, const LoadedSettings& loaded)
    : path_(std::move(path)), kept_(loaded.settings), broken_(!loaded.problem.empty()) {}

std::string SettingsKeeper::WindowChanged(const WindowState& opened, const WindowState& now) {
    scaleChanged_ = scaleChanged_ || now.scale != opened.scale;
    fullscreenChanged_ = fullscreenChanged_ || now.fullscreen != opened.fullscreen;
    displayChanged_ = displayChanged_ || now.display != opened.display;
    Settings changed = kept_;
    if (scaleChanged_) {
        changed.scale = now.scale;
    }
    if (fullscreenChanged_) {
        changed.fullscreen = now.fullscreen;
    }
    if (displayChanged_) {
        changed.display = now.display;
    }
    if (!path_ || changed == kept_) {
        return "";
    }
    std::string error;
    if (!SaveSettings(*path_, changed, broken_, &error)) {
        if (reported_) {
            return "";
        }
        reported_ = true;
        return error;
    }
    kept_ = changed;
    broken_ = false;
    return "";
}
