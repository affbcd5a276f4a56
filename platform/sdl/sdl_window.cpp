// The desktop backend's window: opening and closing it, renderer, icon, raising, fullscreen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"
#include "platform/window.h"

namespace {

constexpr int kAppIconId = 189;

}  // namespace

bool RasterizesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) {
        return false;
    }
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void SdlBackend::WindowCreated(HWND window, LPCWSTR className, LPCWSTR title) {
    if (window_ || mainWindow_) {
        return;
    }
    mainWindow_ = window;
    if (options_.recorder) {
        options_.recorder->Start(options_.recordPath, options_.seed);
    }
    StartEndpoint(InstanceKey(Utf8(className), Utf8(title)));
    OpenWindow(Utf8(title));
    loop_.Pacer().Resync(LogicalNow());
}

void SdlBackend::WindowDestroyed(HWND window) {
    if (window == mainWindow_) {
        endpoint_.reset();
        CloseWindow();
    }
}

void SdlBackend::OpenWindow(const std::string& title) {
    // The display of the settings while it is there, else the first.
    int display = options_.settings.display;
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) {
        display = 0;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        usable = {0, 0, 0, 0};  // unknown
    }
    int scale = options_.scale > 0 ? ScaleThatFits(options_.scale, usable.w, usable.h)
                                   : DefaultScale(usable.w, usable.h);
    if (options_.scale > 0 && scale != options_.scale) {
        std::printf("fuselark: scale %d does not fit the display (%d x %d); using %d\n",
                    options_.scale, usable.w, usable.h, scale);
        std::fflush(stdout);
    }
    // Shown only once the renderer is settled: making one may recreate the window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), kClientWidth * scale,
                               kClientHeight * scale, flags);
    opened_ = {scale, options_.fullscreen, display};
    closed_ = opened_;
    if (window_) {
        // Pixels stay sharp at every size: nearest sampling, whole scales only (Present).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // No vsync: a present must never hold up the game's 3 ms timers; PresentIfDue keeps
        // presents to one per refresh instead.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ && RasterizesOnTheCpu(renderer_)) {
            // OpenGL drawn by the processor (no graphics card, a virtual display) costs
            // several times what SDL's own software path does for a picture this size.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     kClientWidth, kClientHeight);
    }
    if (!texture_) {
        windowError_ =
            std::string("fuselark: cannot open the window (SDL: ") + SDL_GetError() + ")";
        CloseWindow();
        loop_.QueueClose();
        return;
    }
    SDL_SetWindowMinimumSize(window_, kClientWidth, kClientHeight);
    SetIcon();
    SDL_ShowWindow(window_);
    SDL_DisplayMode mode;
    const int shownOn = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(shownOn < 0 ? 0 : shownOn, &mode) == 0 && mode.refresh_rate > 0) {
        refreshMs_ = static_cast<std::uint64_t>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    }
    dirty_ = true;
    Present();
}

WindowState SdlBackend::CurrentWindow() const {
    if (!window_) {
        return closed_;
    }
    WindowState state = closed_;
    state.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    state.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (!state.fullscreen) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        state.scale = std::max(1, std::min(w / kClientWidth, h / kClientHeight));
    }
    return state;
}

void SdlBackend::CloseWindow() {
    if (window_) {
        closed_ = CurrentWindow();
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlBackend::SetIcon() {
    const IconResource* icon = FindIconResource(kAppIconId);
    if (!icon || icon->imageCount == 0) {
        return;
    }
    const IconImage* image = &icon->images[0];
    for (int i = 0; i < icon->imageCount; ++i) {
        if (icon->images[i].width == 32 && icon->images[i].height == 32) {
            image = &icon->images[i];
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image->pixels), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

void SdlBackend::RaiseWindow(HWND) {
    if (!window_) {
        return;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}
