// The desktop backend's window: opening and closing it, renderer, icon, raising, fullscreen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"
#include "platform/window.h"

// The first window the game creates becomes the backend's one SDL window; later ones return at
// once. mainWindow_ must be set before OpenWindow, because SetIcon looks the icon up by it.
void SdlBackend::WindowCreated(HWND window, LPCWSTR className, LPCWSTR title) {
    if (window_ || mainWindow_) {
        return;
    }
    mainWindow_ = window;
    // Only now, past the one-copy check: a second start never touches the recording. A
    // recording that cannot be made ends the start before the window shows.
    if (options_.recorder) {
        if (!options_.recorder->Start(options_.recordPath, options_.seed)) {
            loop_.QueueClose();
            return;
        }
        options_.recorder->OnFailure([this](const std::string&) { ShowTitle(); });
    }
    StartEndpoint(InstanceKey(Utf8(className), Utf8(title)));
    title_ = Utf8(title);
    OpenWindow(title_);
    loop_.Pacer().Resync(LogicalNow());
}

// Builds the title anew from title_ each time, so calling it again does not pile up the suffix.
void SdlBackend::ShowTitle() {
    if (!window_) {
        return;
    }
    std::string shown = title_;
    // Plain ASCII: SDL sets a title outside it only where the program's locale is UTF-8.
    if (options_.recorder && !options_.recorder->Failure().empty()) {
        shown += " - not recording: " + options_.recorder->Failure();
    }
    SDL_SetWindowTitle(window_, shown.c_str());
}

void SdlBackend::WindowDestroyed(HWND window) {
    // The game's other windows have no SDL window of their own, so their end changes nothing here.
    if (window == mainWindow_) {
        endpoint_.reset();
        CloseWindow();
    }
}

void SdlBackend::OpenWindow(const std::string& title) {
    // The display of the settings while it is there, else the first.
    int display = options_.settings.display;
    // With one display attached, a setting of 1 falls back to display 0.
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) {
        display = 0;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        // Both scale functions get a size of 0 x 0 when SDL cannot tell the usable area.
        usable = {0, 0, 0, 0};  // unknown
    }
    int scale = options_.scale > 0 ? ScaleThatFits(options_.scale, usable.w, usable.h)
                                   : DefaultScale(usable.w, usable.h);
    if (options_.scale > 0 && scale != options_.scale) {
        std::printf("fuselark: scale %d does not fit the display (%d x %d); using %d\n",
                    options_.scale, usable.w, usable.h, scale);
        std::fflush(stdout);
    }
    // Shown only once the way of presenting is settled: a renderer may recreate the window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), kClientWidth * scale,
                               kClientHeight * scale, flags);
    // opened_ stays as the state at the start, while shown_ follows the window. NoteWindowState
    // hands both to the keeper, which can so tell what changed since.
    opened_ = {scale, options_.fullscreen, display};
    shown_ = opened_;
    // The presenter is opened only if the window was made. A render driver named through SDL's
    // hint is passed on as part of the choice of path.
    if (!window_ ||
        !presenter_.Open(window_, ChoosePresentPath(SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr,
                                                    DisplayHasHardwareDriver(window_)))) {
        // SDL's error text is read before CloseWindow makes further SDL calls that could replace
        // it. A filled windowError_ also keeps the NoteWindowState in CloseWindow from recording a
        // window that never opened.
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
    // A failed lookup gives a negative index, and display 0 is asked instead. With no known rate,
    // refreshMs_ keeps the value it had.
    if (SDL_GetCurrentDisplayMode(shownOn < 0 ? 0 : shownOn, &mode) == 0 && mode.refresh_rate > 0) {
        // Rounded up, so that presents do not come faster than the display: 60 Hz gives 17 ms, 144
        // Hz gives 7.
        refreshMs_ = static_cast<std::uint64_t>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    }
    dirty_ = true;
    Present();
}

// Compares the window with the state last noted and tells the keeper about a difference. Callers
// pass the event only for a resize; with null the scale stays as it was.
void SdlBackend::NoteWindowState(const SDL_WindowEvent* resized) {
    if (!window_ || !windowError_.empty()) {
        return;
    }
    WindowState now = shown_;
    now.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    now.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // Only a resize tells the scale: just after leaving full screen the window may still report
    // the size it had there.
    if (resized && !now.fullscreen) {
        // The smaller side decides, in whole steps and at least 1: a window 2.7 times the client's
        // width and 3.1 times its height counts as scale 2.
        now.scale =
            std::max(1, std::min(resized->data1 / kClientWidth, resized->data2 / kClientHeight));
    }
    // Moving about within one display ends here, so the keeper is not called for each step of a
    // drag.
    if (now == shown_) {
        return;
    }
    shown_ = now;
    if (options_.keeper) {
        const std::string problem = options_.keeper->WindowChanged(opened_, shown_);
        if (!problem.empty()) {
            std::fprintf(stderr, "fuselark: %s\n", problem.c_str());
        }
    }
}

// The order matters: the state is read while the window still exists, and the presenter lets go of
// it before it is destroyed. It also runs after a failed opening, when window_ may be null.
void SdlBackend::CloseWindow() {
    NoteWindowState(nullptr);
    presenter_.Close();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlBackend::SetIcon() {
    const IconResource* icon = WindowIcon(mainWindow_);
    if (!icon || icon->imageCount == 0) {
        return;
    }
    // The first image serves unless there is one of 32 x 32; of several such, the last is taken.
    const IconImage* image = &icon->images[0];
    for (int i = 0; i < icon->imageCount; ++i) {
        if (icon->images[i].width == 32 && icon->images[i].height == 32) {
            image = &icon->images[i];
        }
    }
    // The surface borrows the icon's pixels, with 4 bytes to a pixel and so 128 to a row of 32.
    // SDL does not write to them here, and freeing the surface leaves them alone.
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
    // Raising alone does not bring back a minimized window, so it is restored first.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    // Asks SDL for the present state instead of trusting shown_, which is brought up to date
    // below.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
    NoteWindowState(nullptr);
}
