/*
 * Puts a filter in front of the X error handler already installed, which still gets whatever the
 * filter does not drop.
 */
#include "platform/sdl/x11_errors.h"

#include <SDL2/SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void LetSendsToClosedWindowsPass() {
    // Installing twice would save OnXError as its own predecessor, and it would call itself
    // without end.
    if (!previousHandler) {
        previousHandler = XSetErrorHandler(OnXError);
    }
}
#else
void LetSendsToClosedWindowsPass() {}
#endif
