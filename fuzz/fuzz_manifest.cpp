// The resource compiler's manifest reader. The folder the manifest is read in holds links to
// everything in resources/, so that the names the game's own manifest gives are found and
// the reader goes past them. A fault must be a ResourceError, never a crash or another
// exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/rescomp_input.h"
#include "tools/rescomp/error.h"
#include "tools/rescomp/manifest.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFontDir = "/usr/share/fonts/truetype/dejavu";

void LinkResources() {
    for (const fs::directory_entry& entry : fs::directory_iterator(FUSELARK_RESOURCES_DIR)) {
        const fs::path link = FuzzFolder() / entry.path().filename();
        if (entry.path().filename() != "manifest.txt" && !fs::exists(fs::symlink_status(link))) {
            fs::create_symlink(entry.path(), link);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool linked = (LinkResources(), true);
    (void)linked;
    const fs::path file = WriteFuzzFile("manifest.txt", data, size);
    try {
        ReadManifest(file, kFontDir);
    } catch (const ResourceError&) {
    }
    return 0;
}
