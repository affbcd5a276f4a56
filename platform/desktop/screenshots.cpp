#include "platform/desktop/screenshots.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/png/png_loader.h"
#include "platform/window.h"

namespace {

// The path of a UTF-8 name, on every system.
std::filesystem::path PathOf(const std::string& name) {
    return {std::u8string(name.begin(), name.end())};
}

}  // namespace

void SaveScreenshot(const std::string& folder, char separator, std::uint32_t* frame) {
    std::error_code error;
    std::filesystem::create_directories(PathOf(folder), error);
    char stamp[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&t));
    const std::string stem = folder + separator + "fuselark-" + stamp;
    std::string path = stem + ".png";
    for (int n = 2; std::filesystem::exists(PathOf(path), error); ++n) {
        path = stem + "-" + std::to_string(n) + ".png";
    }
    ComposeScreen(frame);
    std::string message;
    if (WritePngOnDemand(path, frame, kClientWidth, kClientHeight, &message)) {
        std::printf("Screenshot saved to %s (game time %llu ms)\n", path.c_str(),
                    static_cast<unsigned long long>(LogicalNow()));
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "fuselark: screenshot not saved: %s\n", message.c_str());
    }
}
