// The least an SDL program does to show a window of the game's size: the yardstick for the
// window edition's start-up, resident size and idle CPU (desktop_vs_bare_sdl.sh), and for the
// time a tap takes to be answered on the window (input_delay.sh). It opens a 480 x 588 window
// titled "Fuselark", fills it black through its own surface and waits for events until it is
// closed; each press of the left mouse button fills it with the other of two colours at once.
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
    Uint32 colour = 0;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            colour = colour == 0 ? SDL_MapRGB(surface->format, 0xFF, 0xD0, 0xE0) : 0;
            SDL_FillRect(surface, nullptr, colour);
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
