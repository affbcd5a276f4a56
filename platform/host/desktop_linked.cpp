// The Windows edition's window is part of the program: nothing to load.
#include "platform/host/desktop_loader.h"
#include "platform/win32/desktop.h"

int RunDesktopModule(const DesktopOptions& options) {
    return RunDesktop(options);
}
