// Plays, on a real X server, the moment SDL's wakeup comes too late: a second connection sends
// an event to an SDL window after the window is gone at the server. The program goes on
// (it prints "went on"); then a request of another kind to that window fails, which Xlib still
// reports and which still ends the program.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdio>

#include "platform/sdl/x11_errors.h"

int main() {
    LetSendsToClosedWindowsPass();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 3;
    }
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 40, 40, SDL_WINDOW_SHOWN);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "no X11 window: %s\n", SDL_GetError());
        return 3;
    }
    Display* sdlDisplay = info.info.x11.display;
    const Window gone = info.info.x11.window;
    Display* other = XOpenDisplay(nullptr);
    if (!other) {
        std::fprintf(stderr, "no second connection\n");
        return 3;
    }
    SDL_DestroyWindow(window);
    XSync(sdlDisplay, False);  // the window is gone at the server

    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = gone;
    wakeup.xclient.message_type = XInternAtom(other, "_SDL_WAKEUP", False);
    wakeup.xclient.format = 8;
    XSendEvent(other, gone, False, NoEventMask, &wakeup);
    XSync(other, False);
    std::printf("went on\n");
    std::fflush(stdout);

    XMapWindow(other, gone);
    XSync(other, False);
    std::printf("a failed map went unreported\n");
    XCloseDisplay(other);
    SDL_Quit();
    return 0;
}
