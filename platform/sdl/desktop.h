// The desktop host: a real window, real input, paced by the real clock.
#pragma once

#include "platform/desktop/desktop_options.h"

// Runs the program in a window and returns the process's exit status.
int RunDesktop(const DesktopOptions& options);

// RunDesktop under a C name: the entry the program looks up when it loads the window edition
// as a module (platform/host/desktop_loader.h).
extern "C" int FuselarkRunDesktop(const DesktopOptions* options);
