// Puts the 240 x 294 picture on the window: at the largest whole scale that fits its drawable,
// centred, with dark bars around it, every pixel a sharp square.
//
// Two ways, chosen when the window opens:
// - a graphics card draws (an accelerated SDL renderer, which scales the picture), when the
//   display has a hardware graphics driver, or whichever renderer SDL_RENDER_DRIVER names;
// - otherwise the processor: the picture is scaled up by whole rows straight into the window's
//   own surface and only the picture's part is handed to the display. No graphics library is
//   loaded for that: a renderer asked of a machine with no graphics card would be OpenGL drawn
//   by the processor, several times the cost and tens of megabytes more.
#pragma once

#include <SDL2/SDL.h>
#include <cstdint>
#include <string>

enum class PresentPath { Renderer, Surface };

// The way to take: a renderer when the user names a driver or the display has a hardware
// graphics driver, the window's surface otherwise. Pure, for the tests.
PresentPath ChoosePresentPath(bool driverNamed, bool hardwareDriver);

// Whether the window's display is driven by a graphics card: on X11 the server offers direct
// rendering (DRI3, DRI2, or the extension of a vendor's own driver), on Wayland the machine
// has a render node. Asked without loading any graphics library.
bool DisplayHasHardwareDriver(SDL_Window* window);

class ScreenPresenter {
 public:
    ScreenPresenter() = default;
    ~ScreenPresenter() { Close(); }
    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;

    // Sets up the way chosen for the window, falling back to the other when it cannot be had.
    // False (with SDL_GetError) when neither works.
    bool Open(SDL_Window* window, PresentPath path);
    void Close();

    // Shows the picture (kClientWidth x kClientHeight pixels 0x00RRGGBB).
    void Present(const std::uint32_t* frame);
    // The whole window must be drawn again at the next present (it was uncovered or resized).
    void Invalidate() { wholeWindow_ = true; }

    // The size of what the picture is drawn on, in pixels (more than the window's size in
    // points on a high-density display).
    void DrawableSize(int* width, int* height) const;

    // "surface", or the name of the renderer in use.
    std::string Name() const;

 private:
    bool OpenRenderer(std::uint32_t flags);
    bool OpenSurface();
    void PresentWithRenderer(const std::uint32_t* frame);
    bool PresentOnSurface(const std::uint32_t* frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool onSurface_ = false;
    bool wholeWindow_ = true;
    const SDL_Surface* lastSurface_ = nullptr;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};
