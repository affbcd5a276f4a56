// The settings reader. A settings file is the player's own text, so any text must give either
// settings or the defaults with one line "FILE:LINE: what is wrong", never a crash. What it
// accepts, written out again, must read back as the same settings and be written the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LoadedSettings loaded = ParseSettings("fuzz.ini", text);
    if (!loaded.problem.empty()) {
        if (loaded.problem.rfind("fuzz.ini:", 0) != 0 ||
            loaded.problem.find('\n') != std::string::npos || !(loaded.settings == Settings())) {
            std::abort();  // not one line, or not the defaults whole
        }
        return 0;
    }
    const std::string written = SettingsText(loaded.settings);
    const LoadedSettings again = ParseSettings("fuzz.ini", written);
    if (!again.problem.empty() || !(again.settings == loaded.settings) ||
        SettingsText(again.settings) != written) {
        std::abort();  // what was written does not read back the same
    }
    return 0;
}
