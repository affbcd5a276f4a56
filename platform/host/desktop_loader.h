// The window edition. On Linux it is a module of its own (fuselark-desktop.so), which links SDL;
// the program loads it only when a window is asked for, so that a headless run neither loads SDL
// nor the libraries SDL brings (sound, X11, Wayland). It is looked for where every module of
// the program is (platform/modules/module_loader.h).
#pragma once

#include "platform/desktop/desktop_options.h"

// Loads the module and runs RunDesktop in it; when it cannot be loaded, says so on stderr
// and returns 1. The Windows edition's window is part of the program (desktop_linked.cpp).
int RunDesktopModule(const DesktopOptions& options);
