// The Windows edition's window host: the system's window, real input, paced by the real clock.
#pragma once

#include "platform/desktop/desktop_options.h"

// Runs the program in a window and returns the process's exit status.
int RunDesktop(const DesktopOptions& options);
