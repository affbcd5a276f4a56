// The Windows edition's settings file: %APPDATA%\Fuselark\settings.ini, read whole, saved
// through a temporary file moved over the old one (system_window.h), a broken one kept as a
// backup first, as on Linux.
#include <string>

#include "platform/desktop/settings.h"
#include "platform/win32/system_window.h"

namespace {

// Past this the file is no settings file; reading it whole would only cost memory.
constexpr std::size_t kLargestFile = std::size_t{1} << 20;

// Keeps the broken file at path as path.bak (.bak2, ... when that is taken by other bytes).
bool KeepBrokenFile(const std::string& path, std::string* error) {
    std::string broken;
    bool missing = false;
    if (!ReadWholeFile(path, kLargestFile + 1, &broken, &missing, error)) {
        return missing;  // nothing of the player's there to lose
    }
    if (broken.empty()) {
        return true;
    }
    std::string backup = path + ".bak";
    for (int n = 2;; ++n) {
        std::string kept;
        if (!ReadWholeFile(backup, kLargestFile + 1, &kept, &missing, error)) {
            if (!missing) {
                return false;
            }
            return WriteFileReplacing(backup, broken, error);
        }
        if (kept == broken) {
            return true;  // a backup holds its bytes already
        }
        backup = path + ".bak" + std::to_string(n);
    }
}

}  // namespace

std::optional<std::string> SettingsPath() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) {
        return std::nullopt;
    }
    return folder + "\\settings.ini";
}

LoadedSettings LoadSettings(const std::string& path) {
    std::string text;
    bool missing = false;
    std::string error;
    if (!ReadWholeFile(path, kLargestFile + 1, &text, &missing, &error)) {
        if (missing) {
            return {};
        }
        LoadedSettings unreadable;
        unreadable.exists = true;
        unreadable.problem = error;
        return unreadable;
    }
    if (text.size() > kLargestFile) {
        LoadedSettings tooLarge;
        tooLarge.exists = true;
        tooLarge.problem = path + ": cannot read: it is larger than " +
                           std::to_string(kLargestFile / 1024) + " KiB";
        return tooLarge;
    }
    return ParseSettings(path, text);
}

bool SaveSettings(const std::string& path, const Settings& settings, bool brokenBefore,
                  std::string* error) {
    std::string why;
    if ((brokenBefore && !KeepBrokenFile(path, &why)) ||
        !WriteFileReplacing(path, SettingsText(settings), &why)) {
        *error = path + ": cannot save the settings: " + why;
        return false;
    }
    return true;
}
