/*
 * Shows frames through either an SDL renderer with a streaming texture or the window's own
 * surface, filled by the processor. Open tries the chosen way and then the fallbacks; the one that
 * succeeds leaves renderer_ or onSurface_ set, and presenting and the queries branch on those. On
 * the surface way wholeWindow_ carries over between presents: while set, the bars are repainted
 * and the entire window is pushed, and only a successful push clears it. Before Open and after
 * Close, Present does nothing.
 */
#include "platform/sdl/screen_presenter.h"

#include <SDL2/SDL_syswm.h>
#include <filesystem>
#include <string_view>

#include "platform/sdl/scaling.h"
#include "platform/window.h"

namespace {

constexpr Uint8 kBarGrey = 0x18;  // the bars around the picture

bool HasRenderNode() {
    std::error_code error;
    // With the error_code overload a missing /dev/dri gives an empty range instead of an
    // exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
bool ServerRendersDirectly(Display* display) {
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(display, extension, &opcode, &event, &error)) {
            return true;
        }
    }
    return false;
}
#endif

}  // namespace

PresentPath ChoosePresentPath(bool driverNamed, bool hardwareDriver) {
    return driverNamed || hardwareDriver ? PresentPath::Renderer : PresentPath::Surface;
}

bool DisplayHasHardwareDriver(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL requires the caller to fill in the version before the query; without it
    // SDL_GetWindowWMInfo can refuse.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        return false;
    }
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWM_X11:
            return ServerRendersDirectly(info.info.x11.display);
#endif
        case SDL_SYSWM_WAYLAND:
        case SDL_SYSWM_KMSDRM:
            return HasRenderNode();
        default:
            return true;  // other systems: their own drivers, assumed to have a card
    }
}

bool ScreenPresenter::Open(SDL_Window* window, PresentPath path) {
    Close();
    window_ = window;
    // Pixels stay sharp at every size: nearest sampling, whole scales only.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // No vsync: a present must never hold up the game's 3 ms timers; the backend keeps
    // presents to one per refresh instead.
    if (path == PresentPath::Renderer) {
        // A driver named by the hint may be a software one, so acceleration is not demanded then.
        // Otherwise the first attempt accepts only an accelerated renderer, and a renderer of any
        // kind is the last resort after the surface.
        return OpenRenderer(SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? 0 : SDL_RENDERER_ACCELERATED) ||
               OpenSurface() || OpenRenderer(0);
    }
    return OpenSurface() || OpenRenderer(0);
}

bool ScreenPresenter::OpenRenderer(std::uint32_t flags) {
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     kClientWidth, kClientHeight);
    }
    // A null texture covers both failures, no renderer or no texture. The renderer is destroyed
    // here because SDL does not allow a window's surface to be used alongside a renderer, and
    // OpenSurface may be tried next.
    if (!texture_) {
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        return false;
    }
    return true;
}

bool ScreenPresenter::OpenSurface() {
    // The system's own window buffer, not a texture behind it (which would need a renderer).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        return false;  // a display of another depth: a renderer converts
    }
    onSurface_ = true;
    wholeWindow_ = true;
    return true;
}

void ScreenPresenter::Close() {
    // The texture goes first: destroying a renderer frees its textures too, which would leave
    // texture_ dangling.
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    onSurface_ = false;
    lastSurface_ = nullptr;
    window_ = nullptr;
}

void ScreenPresenter::Present(const std::uint32_t* frame) {
    if (onSurface_) {
        if (!PresentOnSurface(frame)) {
            // After a failed present nothing is known about what the window shows, so the next one
            // starts from the bars again.
            wholeWindow_ = true;
        }
    } else if (renderer_) {
        PresentWithRenderer(frame);
    }
}

void ScreenPresenter::PresentWithRenderer(const std::uint32_t* frame) {
    // The pitch is in bytes, four for each pixel.
    SDL_UpdateTexture(texture_, nullptr, frame, kClientWidth * 4);
    int dw = 0;
    int dh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    Viewport v = FitViewport(dw, dh);
    SDL_Rect target{v.x, v.y, kClientWidth * v.scale, kClientHeight * v.scale};
    // SDL does not promise that the back buffer survives a present, so the bars are cleared on
    // each frame that has them, unlike on the surface. An exact fit skips the clear.
    if (v.x != 0 || v.y != 0 || target.w != dw || target.h != dh) {
        SDL_SetRenderDrawColor(renderer_, kBarGrey, kBarGrey, kBarGrey + 4, 255);
        SDL_RenderClear(renderer_);  // the bars; the picture covers the rest
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

bool ScreenPresenter::PresentOnSurface(const std::uint32_t* frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again after a resize
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        return false;
    }
    // A new surface holds no bars yet. The size is compared as well as the pointer, since a new
    // surface may be allocated at the old one's address.
    if (surface != lastSurface_ || surface->w != lastWidth_ || surface->h != lastHeight_) {
        lastSurface_ = surface;
        lastWidth_ = surface->w;
        lastHeight_ = surface->h;
        wholeWindow_ = true;
    }
    Viewport v = FitViewport(surface->w, surface->h);
    SDL_Rect picture{v.x, v.y, kClientWidth * v.scale, kClientHeight * v.scale};
    // ScaleUp does not clip, so a picture reaching past the surface would write outside its
    // pixels.
    if (picture.x < 0 || picture.y < 0 || picture.x + picture.w > surface->w ||
        picture.y + picture.h > surface->h) {
        return false;  // smaller than the picture: the window is held at least that big
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    if (wholeWindow_) {
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, kBarGrey, kBarGrey, kBarGrey + 4));
    }
    // SDL gives the pitch in bytes, possibly with padding after each row; ScaleUp counts in 32-bit
    // pixels.
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch) / 4;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    ScaleUp(frame, v.scale, pixels + static_cast<std::size_t>(picture.y) * pitch + picture.x,
            pitch);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    // When only the picture's rectangle is pushed, the bars from the last whole push stay on the
    // display.
    const bool pushed = wholeWindow_ ? SDL_UpdateWindowSurface(window_) == 0
                                     : SDL_UpdateWindowSurfaceRects(window_, &picture, 1) == 0;
    wholeWindow_ = !pushed;
    return pushed;
}

void ScreenPresenter::DrawableSize(int* width, int* height) const {
    // With neither a renderer nor a window, the caller's values are left as they were.
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, width, height);
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, width, height);
    }
}

std::string ScreenPresenter::Name() const {
    if (onSurface_) {
        return "surface";
    }
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        return info.name;
    }
    return "none";
}
