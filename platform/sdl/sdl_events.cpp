// The desktop backend's events: mouse, touch, keys, controllers and window events to input.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/desktop/desktop_start.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"
#include "platform/toolkit/practice_controls.h"
#include "platform/window.h"

// Asking the system for its events is a handful of system calls (the display's connection, the
// game controllers' devices), and the loop asks again and again while it works through one
// waking: the events are fetched at most once a millisecond of the real clock, the precision
// every input is stamped with, and a wait that ended with nothing to tell counts as a fetch.
void SdlBackend::PumpEvents() {
    const std::uint64_t now = SDL_GetTicks64();
    // The time alone is not enough: WaitEvent stamps the same millisecond after taking a single
    // event but leaves fetchedAll_ false, so the next call still collects whatever stood behind
    // it.
    if (fetchedAll_ && now == fetchedAtMs_) {
        return;
    }
    SDL_PumpEvents();
    // The stamp is the time before the pump, so a pump that runs into the next millisecond does
    // not hold back the following fetch.
    fetchedAtMs_ = now;
    fetchedAll_ = true;
    SDL_Event event;
    // SDL_PeepEvents takes from the queue without pumping again, so the one pump above serves the
    // whole loop.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HandleEvent(event);
    }
}

// Sleeps until an event arrives or the timeout passes; without a timeout it waits as long as it
// takes. At most one event is handled here, and the rest is left to PumpEvents.
void SdlBackend::WaitEvent(std::optional<std::uint64_t> timeoutMs) {
    SDL_Event event;
    // SDL takes the wait as an int. A longer one is cut to INT_MAX, since a plain cast could turn
    // it negative, and SDL reads -1 as a wait without end.
    int got = timeoutMs
                  ? SDL_WaitEventTimeout(
                        &event, static_cast<int>(std::min<std::uint64_t>(*timeoutMs, INT_MAX)))
                  : SDL_WaitEvent(&event);
    fetchedAtMs_ = SDL_GetTicks64();
    fetchedAll_ = !got;  // an event taken may have others behind it
    if (got) {
        HandleEvent(event);
    }
}

// Writes a trace line and nothing else. It is not flushed here; Present flushes the same file
// after its own line.
void SdlBackend::InputDelivered() {
    if (std::FILE* trace = TraceFile()) {
        std::fprintf(trace, "deliver %llu\n", static_cast<unsigned long long>(SDL_GetTicks64()));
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
            loop_.QueueClose();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_DROPFILE:
            DropFile(event.drop.file);
            SDL_free(event.drop.file);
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
            if (PracticeKey(true, event.key.keysym, event.key.repeat != 0)) {
                break;
            }
            KeyMeaning meaning = MeaningOfKeyDown(event.key.keysym.sym, event.key.keysym.scancode,
                                                  event.key.keysym.mod, event.key.repeat != 0);
            std::optional<UINT> bound =
                options_.settings.GameKeyOfScancode(event.key.keysym.scancode);
            if (bound && (meaning.kind == HostKey::None || meaning.kind == HostKey::GameKey)) {
                meaning = {HostKey::GameKey, *bound};
            }
            switch (meaning.kind) {
                case HostKey::GameKey:
                    loop_.QueueKey(KeyForGame(true, meaning.virtualKey));
                    break;
                case HostKey::ToggleFullscreen:
                    swallowReturnUp_ = event.key.keysym.sym != SDLK_F11;
                    ToggleFullscreen();
                    break;
                case HostKey::Screenshot:
                    loop_.Screenshot();
                    break;
                case HostKey::Close:
                    loop_.QueueClose();
                    break;
                case HostKey::None:
                    break;
            }
            break;
        }
        case SDL_KEYUP: {
            if (PracticeKey(false, event.key.keysym, false)) {
                break;
            }
            std::optional<UINT> vk = options_.settings.GameKeyOfScancode(event.key.keysym.scancode);
            if (!vk) {
                vk = VirtualKeyOf(event.key.keysym.sym, event.key.keysym.scancode);
            }
            if (vk) {
                if (*vk == VK_RETURN && swallowReturnUp_) {
                    swallowReturnUp_ = false;
                } else {
                    loop_.QueueKey(KeyForGame(false, *vk));
                }
            }
            break;
        }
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
            ControllerMoved(event);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            ControllerMoved(event);
            break;
        default:
            break;
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            loop_.QueueClose();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Hidden and minimized share this one flag; both mean that there is no picture to
            // show.
            minimized_ = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            UpdatePause();
            presenter_.Invalidate();
            dirty_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenter_.Invalidate();
            dirty_ = true;
            break;
        // SDL reports each change of size as SIZE_CHANGED, which redraws above, and adds RESIZED
        // when the change came from outside the program. The new scale is taken from the latter.
        case SDL_WINDOWEVENT_RESIZED:
            NoteWindowState(&event);
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // Without a resize event the scale on record stays, and only the display and the
            // fullscreen state are read again.
            NoteWindowState(nullptr);
            break;
        default:
            break;
    }
}

// The clock stops while the window is minimized or hidden, and, when the settings ask for
// it, while another window has the focus (the handheld itself never paused).
void SdlBackend::UpdatePause() {
    // Each reason is set and cleared by itself. A window restored without the focus drops Hidden
    // but keeps Unfocused if the settings ask for that.
    ClockPacer& pacer = loop_.Pacer();
    if (minimized_) {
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

bool SdlBackend::PracticeKey(bool down, const SDL_Keysym& key, bool repeat) {
    PracticeControls::DesktopKey pressed;
    pressed.down = down;
    pressed.usage = static_cast<int>(key.scancode);  // scancodes are USB usages
    pressed.shift = (key.mod & KMOD_SHIFT) != 0;
    pressed.ctrl = (key.mod & KMOD_CTRL) != 0;
    pressed.alt = (key.mod & (KMOD_ALT | KMOD_GUI)) != 0;
    pressed.repeat = repeat;
    return practice_.KeyOfDesktop(pressed, options_.settings.PracticeToolOfScancode(key.scancode),
                                  SDL_GetTicks64(), keyframeCodec_);
}

// A recording dropped on the window ends the game in it and is replayed next (RunDesktop), if
// it can be: one that cannot is said in one line, and the game goes on.
void SdlBackend::DropFile(const char* path) {
    Script script;
    std::string error;
    if (!ReadReplay(path, &script, &error)) {
        std::fprintf(stderr, "fuselark: %s (the game goes on)\n", error.c_str());
        return;
    }
    droppedReplay_.emplace(std::move(script));
    loop_.QueueClose();
}

// Each controller's buttons and left stick, and what they hold together (pad_holds.h): a
// controller that goes lets go of what it held.
void SdlBackend::ControllerMoved(const SDL_Event& event) {
    const auto told = [this](int button, bool down) { ControllerButton(button, down); };
    SDL_JoystickID which = 0;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEREMOVED:
            pads_.erase(event.cdevice.which);
            padHolds_.Gone(event.cdevice.which, told);
            return;
        case SDL_CONTROLLERAXISMOTION:
            which = event.caxis.which;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                pads_[which].stickX = event.caxis.value;
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                pads_[which].stickY = event.caxis.value;
            } else {
                return;  // the triggers and the right stick are no buttons
            }
            break;
        default: {
            which = event.cbutton.which;
            const PadButtonBits bit = PadButtonBit(event.cbutton.button);
            PadButtonBits& buttons = pads_[which].buttons;
            buttons = event.type == SDL_CONTROLLERBUTTONDOWN ? buttons | bit : buttons & ~bit;
            break;
        }
    }
    const PadState& pad = pads_[which];
    padHolds_.Hold(which, pad.buttons | StickLean(pad.stickX, pad.stickY), told);
}

// The practice tools' buttons first; the d-pad and the south button are game keys; the back
// buttons work the menus (and quit from play), and do nothing for the game, which has no key
// for them.
void SdlBackend::ControllerButton(int button, bool down) {
    if (practice_.PadButton(down, button, options_.settings.PracticeToolOfButton(button),
                            SDL_GetTicks64())) {
        return;
    }
    if (std::optional<UINT> vk = options_.settings.GameKeyOfButton(button)) {
        loop_.QueueKey(KeyForGame(down, *vk, true));
    } else if (IsBackButton(button)) {
        loop_.QueueKey(KeyForMenus(down, MenuKey::Back, true));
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
    presenter_.DrawableSize(&dw, &dh);
    std::optional<POINT> p = WindowToClient(windowX, windowY, ww, wh, dw, dh);
    if (!p) {
        return;  // on the bars
    }
    if (loop_.PressInReplay(p->x, p->y)) {
        return;  // a replay's timeline, not the game's
    }
    stylusDown_ = true;
    stylusIsFinger_ = false;
    lastPress_ = MAKELPARAM(static_cast<WORD>(p->x), static_cast<WORD>(p->y));
    loop_.QueueInput(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_);
}

void SdlBackend::StylusUp() {
    // A press that was refused has no release either, so the game gets its button messages in
    // pairs.
    if (!stylusDown_) {
        return;
    }
    stylusDown_ = false;
    stylusIsFinger_ = false;
    loop_.QueueInput(WM_LBUTTONUP, 0, lastPress_);
}
