// The desktop host: a real window, real input, paced by the real clock.
#pragma once

#include "platform/host_options.h"

// Runs the program in a window and returns the process's exit status.
int RunDesktop(const HostOptions& options);
