#include "platform/host/desktop_loader.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kModuleName = "fuselark-desktop.so";

std::vector<std::filesystem::path> ModuleCandidates() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    std::filesystem::path folder = program.parent_path();
    return {folder / kModuleName, folder / ".." / "lib" / "fuselark" / kModuleName};
}

}  // namespace

int RunDesktopModule(const DesktopOptions& options) {
    std::string problem = "it is not installed beside the program";
    for (const std::filesystem::path& candidate : ModuleCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            continue;
        }
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = module ? dlsym(module, "FuselarkRunDesktop") : nullptr;
        if (entry) {
            // Stays loaded until the process ends: the game's atexit work may still call it.
            return reinterpret_cast<decltype(&FuselarkRunDesktop)>(entry)(&options);
        }
        problem = dlerror();
        break;
    }
    std::fprintf(stderr,
                 "fuselark: cannot load the window edition (%s); try 'fuselark --headless "
                 "--script FILE'\n",
                 problem.c_str());
    return 1;
}
