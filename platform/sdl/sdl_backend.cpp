#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include "platform/internal.h"
#include "platform/png.h"
#include "platform/queue.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/pictures_dir.h"
#include "platform/sdl/scaling.h"
#include "platform/window.h"

namespace {

constexpr int kAppIconId = 189;
constexpr Uint8 kBarGrey = 0x18;  // the bars around the picture

std::string Utf8(LPCWSTR text) {
    std::string out;
    for (; text && *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);  // NOLINT(bugprone-signed-char-misuse): wide
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// When FUSELARK_TRACE names a file, input and present times go there (bench/ reads them).
std::FILE* TraceFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("FUSELARK_TRACE");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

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

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : options_(options),
      pacer_(realClock_),
      frame_(static_cast<size_t>(kClientWidth) * kClientHeight) {
    raiseEvent_ = SDL_RegisterEvents(1);
}

SdlBackend::~SdlBackend() {
    endpoint_.reset();
    CloseWindow();
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
}

// ---- windows ----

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
    pacer_.Resync(LogicalNow());
}

void SdlBackend::WindowDestroyed(HWND window) {
    if (window == mainWindow_) {
        endpoint_.reset();
        CloseWindow();
    }
}

void SdlBackend::OpenWindow(const std::string& title) {
    int scale = options_.scale;
    if (scale <= 0) {
        SDL_Rect usable;
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? DefaultScale(usable.w, usable.h)
                                                            : DefaultScale(0, 0);
    }
    // Shown only once the renderer is settled: making one may recreate the window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kClientWidth * scale, kClientHeight * scale, flags);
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
        QueueHostAction(Pending::Kind::Close);
        return;
    }
    SDL_SetWindowMinimumSize(window_, kClientWidth, kClientHeight);
    SetIcon();
    SDL_ShowWindow(window_);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
        refreshMs_ = static_cast<std::uint64_t>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    }
    dirty_ = true;
    Present();
}

void SdlBackend::CloseWindow() {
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

// ---- one copy at a time ----

bool SdlBackend::OtherCopyRunning(LPCWSTR className, LPCWSTR title) {
    endpoint_ = std::make_unique<InstanceEndpoint>(InstanceKey(Utf8(className), Utf8(title)));
    if (endpoint_->OtherCopyRunning()) {
        return true;
    }
    endpoint_.reset();
    return false;
}

bool SdlBackend::RaiseOtherCopy() {
    return endpoint_ && endpoint_->SendRaise();
}

void SdlBackend::StartEndpoint(const std::string& key) {
    endpoint_ = std::make_unique<InstanceEndpoint>(key);
    Uint32 type = raiseEvent_;
    std::string error;
    // The request comes on the endpoint's thread; the window is raised on ours.
    bool listening = endpoint_->Listen(
        [type] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        },
        &error);
    if (!listening) {
        std::fprintf(stderr, "fuselark: a second start will not find this one (%s: %s)\n",
                     endpoint_->Describe().c_str(), error.c_str());
        endpoint_.reset();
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

// ---- waiting ----

void SdlBackend::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    for (;;) {
        PumpEvents();
        PresentIfDue();
        if (options_.replay && !replayFinished_) {
            if (ReplayStep(hasDeadline, deadline)) {
                return;
            }
            continue;
        }
        std::uint64_t now = LogicalNow();
        WaitDecision d = DecideWait(now, hasDeadline, deadline, !pending_.empty(), pacer_);
        switch (d.kind) {
            case WaitDecision::Kind::ReachDeadline:
                AdvanceClockTo(d.clockTo);
                return;
            case WaitDecision::Kind::Deliver: {
                AdvanceClockTo(d.clockTo);
                Pending next = pending_.front();
                pending_.pop_front();
                if (Perform(next)) {
                    return;
                }
                break;
            }
            case WaitDecision::Kind::Wait:
                WaitEvent(Sooner(d.waitMs));
                break;
        }
    }
}

// In a replay the script gives the input; the window's own actions (screenshot, close)
// still act, at the clock's current value.
bool SdlBackend::ReplayStep(bool hasDeadline, std::uint64_t deadline) {
    if (!pending_.empty()) {
        Pending next = pending_.front();
        pending_.pop_front();
        return Perform(next);
    }
    ::ReplayStep step = options_.replay->Next(LogicalNow(), hasDeadline, deadline);
    switch (step.kind) {
        case ::ReplayStep::Kind::Deliver:
            Deliver(step.input.message, step.input.wParam, step.input.lParam);
            return true;
        case ::ReplayStep::Kind::AdvanceTo:
            if (!WaitRealTime(step.clockTo)) {
                Pending close = pending_.front();
                pending_.pop_front();
                return Perform(close);
            }
            AdvanceClockTo(step.clockTo);
            return true;
        case ::ReplayStep::Kind::Finished:
            // A recording ends where the recorded game was closed: so does its replay.
            replayFinished_ = true;
            std::printf("fuselark: the replay is over\n");
            std::fflush(stdout);
            return Perform({Pending::Kind::Close, 0, 0, 0});
    }
    return false;
}

// Waits until the real clock reaches a logical time, taking events and presenting meanwhile.
// Returns false, early, when the window is to close.
bool SdlBackend::WaitRealTime(std::uint64_t logicalTarget) {
    pacer_.DropExcessLag(LogicalNow());
    for (;;) {
        PumpEvents();
        PresentIfDue();
        while (!pending_.empty()) {
            if (pending_.front().kind == Pending::Kind::Close) {
                return false;
            }
            pending_.pop_front();  // only screenshots and closes are queued in a replay
            TakeScreenshot();
        }
        std::optional<std::uint64_t> wait = pacer_.WaitUntil(logicalTarget);
        if (wait && *wait == 0) {
            return true;
        }
        WaitEvent(Sooner(wait));
    }
}

void SdlBackend::SleepFor(std::uint32_t ms) {
    pacer_.DropExcessLag(LogicalNow());
    std::uint64_t target = LogicalNow() + ms;
    AdvanceClockTo(target);
    // Events keep coming in (and the picture keeps being shown) while the game sleeps; the
    // input waits for the next WaitForInput.
    for (;;) {
        PumpEvents();
        PresentIfDue();
        std::optional<std::uint64_t> wait = pacer_.WaitUntil(target);
        if (wait && *wait == 0) {
            return;
        }
        WaitEvent(Sooner(wait));
    }
}

bool SdlBackend::Perform(const Pending& pending) {
    switch (pending.kind) {
        case Pending::Kind::Input:
            Deliver(pending.message, pending.wParam, pending.lParam);
            return true;
        case Pending::Kind::Screenshot:
            TakeScreenshot();
            return false;
        case Pending::Kind::Close:
            // Through the window procedure, which ends the game by destroying the window.
            if (MainWindow()) {
                PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
            } else {
                PostQuitMessage(0);
            }
            return true;
    }
    return false;
}

void SdlBackend::Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    if (options_.recorder && options_.recorder->Recording()) {
        options_.recorder->Record(LogicalNow(), message, wParam, lParam);
    }
    if (std::FILE* trace = TraceFile()) {
        std::fprintf(trace, "deliver %llu\n", static_cast<unsigned long long>(SDL_GetTicks64()));
    }
    PostInput(MainWindow(), message, wParam, lParam);
}

// ---- events ----

void SdlBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
}

void SdlBackend::WaitEvent(std::optional<std::uint64_t> timeoutMs) {
    SDL_Event event;
    int got = timeoutMs
                  ? SDL_WaitEventTimeout(
                        &event, static_cast<int>(std::min<std::uint64_t>(*timeoutMs, INT_MAX)))
                  : SDL_WaitEvent(&event);
    if (got) {
        HandleEvent(event);
    }
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    if (std::FILE* trace = TraceFile()) {
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN) {
            std::fprintf(trace, "event %u\n", event.common.timestamp);
        }
    }
    if (event.type == raiseEvent_) {
        RaiseWindow(mainWindow_);
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            QueueHostAction(Pending::Kind::Close);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                StylusDown(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !stylusIsFinger_) {
                StylusUp();
            }
            break;
        case SDL_FINGERDOWN:
            if (!stylusDown_ && window_) {
                int w = 0;
                int h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                StylusDown(static_cast<int>(event.tfinger.x * static_cast<float>(w)),
                           static_cast<int>(event.tfinger.y * static_cast<float>(h)));
                if (stylusDown_) {
                    stylusIsFinger_ = true;
                    stylusFinger_ = event.tfinger.fingerId;
                }
            }
            break;
        case SDL_FINGERUP:
            if (stylusDown_ && stylusIsFinger_ && event.tfinger.fingerId == stylusFinger_) {
                StylusUp();
            }
            break;
        case SDL_KEYDOWN: {
            KeyMeaning meaning =
                MeaningOfKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
            switch (meaning.kind) {
                case HostKey::GameKey:
                    QueueInput(WM_KEYDOWN, meaning.virtualKey, 0);
                    break;
                case HostKey::ToggleFullscreen:
                    swallowReturnUp_ = event.key.keysym.sym != SDLK_F11;
                    ToggleFullscreen();
                    break;
                case HostKey::Screenshot:
                    QueueHostAction(Pending::Kind::Screenshot);
                    break;
                case HostKey::None:
                    break;
            }
            break;
        }
        case SDL_KEYUP:
            if (std::optional<UINT> vk = GameKeyOf(event.key.keysym.sym)) {
                if (*vk == VK_RETURN && swallowReturnUp_) {
                    swallowReturnUp_ = false;
                } else {
                    QueueInput(WM_KEYUP, *vk, 0);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers_.push_back(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                SDL_Joystick* stick = SDL_GameControllerGetJoystick(*it);
                if (SDL_JoystickInstanceID(stick) == event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers_.erase(it);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (std::optional<UINT> vk =
                    GameKeyOfButton(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
                QueueInput(event.type == SDL_CONTROLLERBUTTONDOWN ? WM_KEYDOWN : WM_KEYUP, *vk, 0);
            }
            break;
        default:
            break;
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            QueueHostAction(Pending::Kind::Close);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            pacer_.Pause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            pacer_.Resume();
            dirty_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            dirty_ = true;
            break;
        default:
            break;
    }
}

void SdlBackend::StylusDown(int windowX, int windowY) {
    if (stylusDown_ || !window_) {
        return;
    }
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    std::optional<POINT> p = WindowToClient(windowX, windowY, ww, wh, dw, dh);
    if (!p) {
        return;  // on the bars
    }
    stylusDown_ = true;
    stylusIsFinger_ = false;
    lastPress_ = MAKELPARAM(static_cast<WORD>(p->x), static_cast<WORD>(p->y));
    QueueInput(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_);
}

void SdlBackend::StylusUp() {
    if (!stylusDown_) {
        return;
    }
    stylusDown_ = false;
    stylusIsFinger_ = false;
    QueueInput(WM_LBUTTONUP, 0, lastPress_);
}

void SdlBackend::QueueInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (options_.replay) {
        return;  // a replay plays the script's input only
    }
    pending_.push_back({Pending::Kind::Input, message, wParam, lParam});
}

void SdlBackend::QueueHostAction(Pending::Kind kind) {
    if (kind == Pending::Kind::Close) {
        for (const Pending& p : pending_) {
            if (p.kind == Pending::Kind::Close) {
                return;
            }
        }
    }
    pending_.push_back({kind, 0, 0, 0});
}

// ---- presenting ----

std::optional<std::uint64_t> SdlBackend::MsUntilPresent() const {
    if (!dirty_ || !window_ || pacer_.Paused()) {
        return std::nullopt;
    }
    std::uint64_t now = SDL_GetTicks64();
    std::uint64_t due = lastPresentMs_ + refreshMs_;
    return due > now ? due - now : 0;
}

std::optional<std::uint64_t> SdlBackend::Sooner(std::optional<std::uint64_t> a) const {
    std::optional<std::uint64_t> b = MsUntilPresent();
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::min(*a, *b);
}

void SdlBackend::PresentIfDue() {
    std::optional<std::uint64_t> wait = MsUntilPresent();
    if (wait && *wait == 0) {
        Present();
    }
}

void SdlBackend::Present() {
    if (!texture_) {
        return;
    }
    ComposeScreen(frame_.data());
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kClientWidth * 4);
    int dw = 0;
    int dh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    Viewport v = FitViewport(dw, dh);
    SDL_Rect target{v.x, v.y, kClientWidth * v.scale, kClientHeight * v.scale};
    if (v.x != 0 || v.y != 0 || target.w != dw || target.h != dh) {
        SDL_SetRenderDrawColor(renderer_, kBarGrey, kBarGrey, kBarGrey + 4, 255);
        SDL_RenderClear(renderer_);  // the bars; the picture covers the rest
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    lastPresentMs_ = SDL_GetTicks64();
    dirty_ = false;
    if (std::FILE* trace = TraceFile()) {
        std::fprintf(trace, "present %llu\n", static_cast<unsigned long long>(lastPresentMs_));
        std::fflush(trace);
    }
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

void SdlBackend::TakeScreenshot() {
    std::string folder = PicturesDir();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&t));
    std::string path = folder + "/fuselark-" + stamp + ".png";
    for (int n = 2; std::filesystem::exists(path, error); ++n) {
        path = folder + "/fuselark-" + stamp + "-" + std::to_string(n) + ".png";
    }
    ComposeScreen(frame_.data());
    std::string message;
    if (WritePng(path, frame_.data(), kClientWidth, kClientHeight, &message)) {
        std::printf("Screenshot saved to %s (game time %llu ms)\n", path.c_str(),
                    static_cast<unsigned long long>(LogicalNow()));
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "fuselark: screenshot not saved: %s\n", message.c_str());
    }
}
