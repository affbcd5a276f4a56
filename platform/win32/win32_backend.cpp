// The Windows edition's backend: the system's events to the game's input through the toolkit
// (the paced loop, the menus by keys, the practice tools), the picture, screenshots.
#include "platform/win32/win32_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/desktop/default_keys.h"
#include "platform/desktop/screenshots.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/practice_keys.h"
#include "platform/window.h"

namespace {

// The least time between two presents: the display's refresh.
constexpr std::uint64_t kRefreshMs = 16;

// The virtual key a key reaches the game as: the system's, but for the window's own F11 and
// F12 and keys without one.
std::optional<UINT> GameVirtualKey(unsigned vk) {
    constexpr unsigned kF11 = 0x7A;
    constexpr unsigned kF12 = 0x7B;
    if (vk == 0 || vk >= 0xFF || vk == kF11 || vk == kF12) {
        return std::nullopt;
    }
    return static_cast<UINT>(vk);
}

}  // namespace

Win32Backend::Win32Backend(const Win32BackendOptions& options)
    : options_(options),
      loop_(realClock_, *this, options.recorder, options.replay),
      frame_(static_cast<std::size_t>(kClientWidth) * kClientHeight) {
    if (options.practice || options.replay != nullptr) {
        loop_.EnablePractice(keyframeCodec_);
    }
    // A replay plays the recorded input only: the player's keys are not the menus'.
    if (options.menuKeys && options.replay == nullptr) {
        loop_.EnableMenuKeys();
    }
}

Win32Backend::~Win32Backend() {
    if (options_.recorder != nullptr) {
        options_.recorder->OnFailure(nullptr);  // it outlives the window
    }
    window_.Close();
}

void Win32Backend::WindowCreated(HWND window, LPCWSTR className, LPCWSTR title) {
    if (mainWindow_ || window_.IsOpen()) {
        return;
    }
    mainWindow_ = window;
    // Only now, past the one-copy check: a second start never touches the recording.
    if (options_.recorder != nullptr) {
        if (!options_.recorder->Start(options_.recordPath, options_.seed)) {
            loop_.QueueClose();
            return;
        }
        options_.recorder->OnFailure([this](const std::string&) { ShowTitle(); });
    }
    className_ = Utf8FromWide(className);
    title_ = Utf8FromWide(title);
    WindowSpec spec{className_,    title_,         kClientWidth,
                    kClientHeight, options_.scale, options_.fullscreen};
    std::string error;
    if (!window_.Open(spec, &error)) {
        windowError_ = "fuselark: " + error;
        loop_.QueueClose();
        return;
    }
    if (options_.scale > 0 && window_.Scale() != options_.scale) {
        std::printf("fuselark: scale %d does not fit the display; using %d\n", options_.scale,
                    window_.Scale());
        std::fflush(stdout);
    }
    opened_ = {window_.Scale(), window_.Fullscreen(), 0};
    dirty_ = true;
    PresentIfDue();
    loop_.Pacer().Resync(LogicalNow());
}

// The keeper writes what the player changed in the window (full screen; the window keeps its
// scale) into the settings file.
void Win32Backend::NoteWindowState() {
    if (options_.keeper == nullptr || !window_.IsOpen()) {
        return;
    }
    const WindowState now = {window_.Scale(), window_.Fullscreen(), 0};
    const std::string problem = options_.keeper->WindowChanged(opened_, now);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuselark: %s\n", problem.c_str());
    }
}

void Win32Backend::WindowDestroyed(HWND window) {
    if (window == mainWindow_) {
        window_.Close();
    }
}

bool Win32Backend::OtherCopyRunning(LPCWSTR className, LPCWSTR /*title*/) {
    otherCopyClass_ = Utf8FromWide(className);
    return singleCopy_.OtherCopyRunning(otherCopyClass_);
}

bool Win32Backend::RaiseOtherCopy() {
    raisedOtherCopy_ = singleCopy_.RaiseOtherCopy(otherCopyClass_);
    return *raisedOtherCopy_;
}

void Win32Backend::RaiseWindow(HWND) {
    window_.Raise();
}

void Win32Backend::ShowTitle() {
    std::string shown = title_;
    if (options_.recorder != nullptr && !options_.recorder->Failure().empty()) {
        shown += " - not recording: " + options_.recorder->Failure();
    }
    window_.SetTitle(shown);
}

void Win32Backend::TakeEvents() {
    events_.clear();
    window_.TakeEvents(&events_);
    for (const WindowEvent& event : events_) {
        Handle(event);
    }
    practice_.RepeatHeld(SystemNowMs());
    PresentIfDue();
}

void Win32Backend::WaitForEvent(std::optional<std::uint64_t> timeoutMs) {
    std::optional<std::uint64_t> wait = timeoutMs;
    if (std::optional<std::uint64_t> own = MsUntilSomething()) {
        wait = wait ? std::min(*wait, *own) : *own;
    }
    window_.Wait(wait);
    TakeEvents();
}

void Win32Backend::Handle(const WindowEvent& event) {
    switch (event.kind) {
        case WindowEvent::Kind::Close:
            loop_.QueueClose();
            break;
        case WindowEvent::Kind::StylusDown:
            if (!stylusDown_ &&
                !loop_.PressInReplay(event.x, event.y)) {  // not a replay's timeline
                stylusDown_ = true;
                lastPress_ = MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y));
                loop_.QueueInput(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_);
            }
            break;
        case WindowEvent::Kind::StylusUp:
            if (stylusDown_) {
                stylusDown_ = false;
                loop_.QueueInput(WM_LBUTTONUP, 0, lastPress_);
            }
            break;
        case WindowEvent::Kind::KeyDown:
            KeyDown(event);
            break;
        case WindowEvent::Kind::KeyUp:
            KeyUp(event);
            break;
        case WindowEvent::Kind::PadDown:
        case WindowEvent::Kind::PadUp:
            PadButtonChanged(event.button, event.kind == WindowEvent::Kind::PadDown);
            break;
        case WindowEvent::Kind::Focus:
            focused_ = event.on;
            UpdatePause();
            break;
        case WindowEvent::Kind::Shown:
            shown_ = event.on;
            UpdatePause();
            break;
        case WindowEvent::Kind::RaiseAsked:
            window_.Raise();
            break;
        case WindowEvent::Kind::Exposed:
            dirty_ = true;
            break;
    }
}

void Win32Backend::KeyDown(const WindowEvent& event) {
    const Settings& settings = options_.settings;
    if (PracticeKey(true, event)) {
        return;
    }
    constexpr unsigned kF11 = 0x7A;
    constexpr unsigned kF12 = 0x7B;
    if (event.vk == kF11 || (event.alt && event.vk == VK_RETURN)) {
        if (!event.repeat) {
            swallowReturnUp_ = event.vk != kF11;
            window_.ToggleFullscreen();
            NoteWindowState();
            dirty_ = true;
        }
        return;
    }
    if (event.ctrl && event.vk == 'Q') {
        if (!event.repeat) {
            loop_.QueueClose();
        }
        return;
    }
    if (event.vk == kF12) {
        if (!event.repeat) {
            loop_.Screenshot();
        }
        return;
    }
    // A key the settings bind to a game key acts as it, on top of the arrows and Enter.
    std::optional<UINT> vk = settings.GameKeyOfScancode(event.scancode);
    if (!vk) {
        vk = GameVirtualKey(event.vk);
    }
    if (vk) {
        loop_.QueueKey(KeyForGame(true, *vk));
    }
}

void Win32Backend::KeyUp(const WindowEvent& event) {
    const Settings& settings = options_.settings;
    if (PracticeKey(false, event)) {
        return;
    }
    std::optional<UINT> vk = settings.GameKeyOfScancode(event.scancode);
    if (!vk) {
        vk = GameVirtualKey(event.vk);
    }
    if (vk) {
        if (*vk == VK_RETURN && swallowReturnUp_) {
            swallowReturnUp_ = false;
        } else {
            loop_.QueueKey(KeyForGame(false, *vk));
        }
    }
}

void Win32Backend::PadButtonChanged(PadButton pad, bool down) {
    // The desktop's numbers of the buttons (default_keys.h), which the settings name.
    const int button = static_cast<int>(pad);
    if (practice_.PadButton(down, button, options_.settings.PracticeToolOfButton(button),
                            SystemNowMs())) {
        return;
    }
    // The d-pad and the south button are game keys; the back buttons work the menus (and quit
    // from play), and do nothing for the game, which has no key for them.
    if (std::optional<UINT> vk = options_.settings.GameKeyOfButton(button)) {
        loop_.QueueKey(KeyForGame(down, *vk, true));
    } else if (IsBackButton(button)) {
        loop_.QueueKey(KeyForMenus(down, MenuKey::Back, true));
    }
}

// The practice tools' keys (practice_keys.h), and Ctrl+P turning them on or off: whether the
// key was theirs.
bool Win32Backend::PracticeKey(bool down, const WindowEvent& event) {
    PracticeControls::DesktopKey pressed;
    pressed.down = down;
    pressed.usage = event.scancode;
    pressed.shift = event.shift;
    pressed.ctrl = event.ctrl;
    pressed.alt = event.alt;
    pressed.repeat = event.repeat;
    return practice_.KeyOfDesktop(pressed, options_.settings.PracticeToolOfScancode(event.scancode),
                                  SystemNowMs(), keyframeCodec_);
}

// The clock stops while the window is minimized, and, when asked for, while another window
// has the focus.
void Win32Backend::UpdatePause() {
    ClockPacer& pacer = loop_.Pacer();
    if (!shown_) {
        pacer.Pause(PauseReason::Hidden);
    } else {
        pacer.Resume(PauseReason::Hidden);
    }
    if (options_.settings.pauseWhenUnfocused && !focused_) {
        pacer.Pause(PauseReason::Unfocused);
    } else {
        pacer.Resume(PauseReason::Unfocused);
    }
    dirty_ = true;  // the paused sign comes or goes
}

// How long until the backend itself has something to do: a present due, a held tool's repeat.
std::optional<std::uint64_t> Win32Backend::MsUntilSomething() const {
    std::optional<std::uint64_t> soonest;
    const std::uint64_t now = SystemNowMs();
    auto consider = [&](std::uint64_t at) {
        const std::uint64_t wait = at > now ? at - now : 0;
        soonest = soonest ? std::min(*soonest, wait) : wait;
    };
    if (window_.IsOpen() && shown_ &&
        (dirty_ || ScreenChanges() != shownChanges_ || loop_.Overlay() != shownOverlay_)) {
        consider(lastPresentMs_ + kRefreshMs);
    }
    if (std::optional<std::uint64_t> overlay = loop_.MsUntilOverlayChanges()) {
        consider(now + *overlay);
    }
    if (std::optional<std::uint64_t> repeat = practice_.MsUntilRepeat(now)) {
        consider(now + *repeat);
    }
    return soonest;
}

void Win32Backend::PresentIfDue() {
    if (!window_.IsOpen() || !shown_ ||
        (!dirty_ && ScreenChanges() == shownChanges_ && loop_.Overlay() == shownOverlay_)) {
        return;
    }
    const std::uint64_t now = SystemNowMs();
    if (now < lastPresentMs_ + kRefreshMs && lastPresentMs_ != 0) {
        return;
    }
    shownChanges_ = ScreenChanges();
    shownOverlay_ = loop_.Overlay();
    window_.Present(PictureToShow(frame_.data(), shownOverlay_));
    lastPresentMs_ = now;
    dirty_ = false;
}

void Win32Backend::TakeScreenshot() {
    const std::string folder = options_.settings.screenshotFolder.empty()
                                   ? PicturesFolder()
                                   : options_.settings.screenshotFolder;
    SaveScreenshot(folder, '\\', frame_.data());
}
