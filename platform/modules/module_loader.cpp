/*
 * Finds a shared object by the running program's own location, loads it and looks up one function
 * in it.
 */
#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The link gives the program's real path, whatever the current folder. If it cannot be read, the
// list is empty and the caller reports the module as not installed.
std::vector<std::filesystem::path> ModuleCandidates(const char* name) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    std::filesystem::path folder = program.parent_path();
    return {folder / name, folder / ".." / "lib" / "fuselark" / name};
}

}  // namespace

void* LoadModuleEntry(const char* name, const char* entry, std::string* problem) {
    for (const std::filesystem::path& candidate : ModuleCandidates(name)) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            continue;
        }
        // Never closed: what the module gave may be called until the process ends.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The first candidate that exists decides: if it fails to load or lacks the entry, the
        // next is not tried.
        void* function = module != nullptr ? dlsym(module, entry) : nullptr;
        if (function == nullptr) {
            *problem = dlerror();
        }
        return function;
    }
    *problem = "it is not installed beside the program";
    return nullptr;
}
