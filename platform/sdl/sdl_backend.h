// The desktop backend: one SDL window showing the main window's picture, real input, and the
// logical clock paced by the real one. The waiting and sleeping, and the rule by which input
// enters the queue, are the PacedLoop's (paced_loop.h); this is its event source.
#pragma once

#include <SDL2/SDL.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/pad_holds.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/settings_keeper.h"
#include "platform/desktop/window_backend_options.h"
#include "platform/sdl/instance_endpoint.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_presenter.h"
#include "platform/sdl/zstd_codec.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/practice_controls.h"
#include "platform/toolkit/script_feeder.h"

using SdlBackendOptions = WindowBackendOptions;

class SdlRealClock : public RealClock {
 public:
    std::uint64_t NowMs() override { return SDL_GetTicks64(); }
};

class SdlBackend final : public Backend, private EventSource {
 public:
    // SDL's video must be initialised.
    explicit SdlBackend(const SdlBackendOptions& options);
    ~SdlBackend() override;

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        loop_.WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override { loop_.SleepFor(ms); }
    void WindowCreated(HWND window, LPCWSTR className, LPCWSTR title) override;
    void WindowDestroyed(HWND window) override;
    bool OtherCopyRunning(LPCWSTR className, LPCWSTR title) override;
    bool RaiseOtherCopy() override;
    void RaiseWindow(HWND window) override;

    // The window could not be made: the message, and the program was asked to close.
    const std::string& WindowError() const { return windowError_; }

    // A recording dropped on the window, which ended the game to be replayed next.
    std::optional<Script> TakeDroppedReplay() { return std::exchange(droppedReplay_, {}); }

    // This start found a copy already running and asked it to raise its window: whether it
    // answered. Empty when no other copy was found.
    std::optional<bool> RaisedOtherCopy() const { return raisedOtherCopy_; }

 private:
    // The loop's event source.
    void TakeEvents() override {
        PumpEvents();
        practice_.RepeatHeld(SDL_GetTicks64());
        if (!loop_.InputWaiting()) {  // the picture that answers it comes first
            PresentIfDue();
        }
    }
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override {
        WaitEvent(Sooner(timeoutMs));
    }
    void TakeScreenshot() override;
    void InputDelivered() override;
    void OverlayChanged() override { dirty_ = true; }
    void Rewound(std::uint64_t /*from*/, std::uint64_t /*to*/) override { dirty_ = true; }

    // sdl_events.cpp: the system's events.
    // Takes every event the system has, without waiting.
    void PumpEvents();
    // Waits for one event (at most timeoutMs when given) and takes it.
    void WaitEvent(std::optional<std::uint64_t> timeoutMs);
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void DropFile(const char* path);
    void StylusDown(int windowX, int windowY);
    void StylusUp();
    // A controller's button or left stick moved: what the controllers hold, to the game.
    void ControllerMoved(const SDL_Event& event);
    void ControllerButton(int button, bool down);
    // The practice tools' keys and buttons: whether the event was one of them.
    bool PracticeKey(bool down, const SDL_Keysym& key, bool repeat);

    // sdl_window.cpp: the window itself.
    void OpenWindow(const std::string& title);
    void CloseWindow();
    void SetIcon();
    // The game's title, and what went wrong with the recording if something did.
    void ShowTitle();
    void ToggleFullscreen();
    // Takes the window's state (its size from a resize, when given) and tells the keeper of a
    // change.
    void NoteWindowState(const SDL_WindowEvent* resized);
    void UpdatePause();

    // sdl_present.cpp: the picture.
    void PresentIfDue();
    std::optional<std::uint64_t> MsUntilPresent() const;
    std::optional<std::uint64_t> Sooner(std::optional<std::uint64_t> a) const;
    void Present();

    // sdl_single_copy.cpp: one copy at a time.
    // The endpoint of that key, made when first asked for (and said once if it cannot work).
    InstanceEndpoint& Endpoint(const std::string& key);
    void StartEndpoint(const std::string& key);

    SdlBackendOptions options_;
    SdlRealClock realClock_;
    ZstdCodec keyframeCodec_;
    PacedLoop loop_;
    PracticeControls practice_{loop_};

    HWND mainWindow_;
    SDL_Window* window_ = nullptr;
    std::string title_;  // the game's, as it named its window
    ScreenPresenter presenter_;
    std::vector<std::uint32_t> frame_;
    bool dirty_ = true;               // the window must be drawn again whatever the picture shows
    std::uint64_t shownChanges_ = 0;  // ScreenChanges() at the last present
    HostOverlay shownOverlay_;        // what was drawn over it then
    std::uint64_t lastPresentMs_ = 0;
    std::uint64_t refreshMs_ = 17;
    std::string windowError_;
    std::optional<Script> droppedReplay_;

    std::uint64_t fetchedAtMs_ = 0;  // when the system's events were last all taken
    bool fetchedAll_ = false;
    bool stylusDown_ = false;
    SDL_FingerID stylusFinger_ = 0;
    bool stylusIsFinger_ = false;
    LPARAM lastPress_ = 0;
    bool swallowReturnUp_ = false;
    std::vector<SDL_GameController*> controllers_;
    struct PadState {
        PadButtonBits buttons = 0;
        int stickX = 0;
        int stickY = 0;
    };
    std::map<SDL_JoystickID, PadState> pads_;  // each controller's, by its instance
    PadHolds padHolds_;                        // what they hold together

    Uint32 raiseEvent_ = 0;
    std::unique_ptr<InstanceEndpoint> endpoint_;  // found or published
    bool toldNoEndpoint_ = false;
    std::optional<bool> raisedOtherCopy_;
    WindowState opened_;
    WindowState shown_;  // as it is, or was when it closed
    bool minimized_ = false;
    bool focused_ = true;
};
