// The entry the program finds in the window edition's module (platform/host/desktop_loader.h).
#include "platform/sdl/desktop.h"

int FuselarkRunDesktop(const DesktopOptions* options) {
    return RunDesktop(*options);
}
