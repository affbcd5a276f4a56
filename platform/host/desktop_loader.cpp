#include "platform/host/desktop_loader.h"

#include <cstdio>
#include <string>

#include "platform/modules/module_loader.h"
#include "platform/sdl/desktop.h"

int RunDesktopModule(const DesktopOptions& options) {
    std::string problem;
    void* entry = LoadModuleEntry("fuselark-desktop.so", "FuselarkRunDesktop", &problem);
    if (entry != nullptr) {
        // The type comes from the header's declaration; decltype does not evaluate its operand, so
        // naming the function here creates no link to the module.
        return reinterpret_cast<decltype(&FuselarkRunDesktop)>(entry)(&options);
    }
    std::fprintf(stderr,
                 "fuselark: cannot load the window edition (%s); try 'fuselark --headless "
                 "--script FILE'\n",
                 problem.c_str());
    return 1;
}
