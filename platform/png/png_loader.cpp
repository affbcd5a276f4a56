/*
 * Forwards a picture to a writer function looked up in a separately loaded module, and turns a
 * failed look-up into an error line.
 */
#include "platform/png/png_loader.h"

#include "platform/modules/module_loader.h"
#include "platform/png/png_module.h"

bool WritePngOnDemand(const std::string& path, const std::uint32_t* pixels, int width, int height,
                      std::string* error) {
    // Static like the entry below: a failed load is not tried again, so later calls still need its
    // reason.
    static std::string problem;
    static void* const entry = LoadModuleEntry("fuselark-png.so", "FuselarkWritePng", &problem);
    if (entry == nullptr) {
        if (error != nullptr) {
            *error = path + ": cannot write: cannot load the PNG writer fuselark-png.so (" +
                     problem + ")";
        }
        return false;
    }
    return reinterpret_cast<decltype(&FuselarkWritePng)>(entry)(&path, pixels, width, height, error,
                                                                PngAlpha::Drop);
}
