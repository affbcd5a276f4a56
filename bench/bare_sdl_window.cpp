// The least an SDL program does to show a window of the game's size: the yardstick for the
// window edition's start-up, resident size and idle CPU (desktop_vs_bare_sdl.sh). It opens a
// 480 x 588 window titled "Fuselark", fills it black through its own surface and waits for
// events until it is closed.
#include <SDL2/SDL.h>
#include <cstdio>

int main() {
    // The system's own window buffer, as the game uses without a graphics card.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuselark_bare_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Fuselark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 588, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "fuselark_bare_sdl_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
