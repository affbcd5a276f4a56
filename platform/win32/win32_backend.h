// The Windows edition's backend: the system's window (system_window.h) showing the main
// window's picture, its input, and the logical clock paced by the real one. The waiting and
// sleeping, and the rule by which input enters the queue, are the PacedLoop's (paced_loop.h);
// this is its event source, as the Linux edition's window is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/settings_keeper.h"
#include "platform/desktop/window_backend_options.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/practice_controls.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/win32/system_window.h"
#include "platform/win32/zlib_codec.h"

using Win32BackendOptions = WindowBackendOptions;

class SystemRealClock : public RealClock {
 public:
    std::uint64_t NowMs() override { return SystemNowMs(); }
};

class Win32Backend final : public Backend, private EventSource {
 public:
    explicit Win32Backend(const Win32BackendOptions& options);
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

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
    // This start found a copy already running: whether its window was raised.
    std::optional<bool> RaisedOtherCopy() const { return raisedOtherCopy_; }

 private:
    // The loop's event source.
    void TakeEvents() override;
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override;
    void TakeScreenshot() override;
    void OverlayChanged() override { dirty_ = true; }
    void Rewound(std::uint64_t /*from*/, std::uint64_t /*to*/) override { dirty_ = true; }

    void Handle(const WindowEvent& event);
    void KeyDown(const WindowEvent& event);
    void KeyUp(const WindowEvent& event);
    void PadButtonChanged(PadButton button, bool down);
    bool PracticeKey(bool down, const WindowEvent& event);
    void UpdatePause();
    void NoteWindowState();
    void ShowTitle();
    void PresentIfDue();
    std::optional<std::uint64_t> MsUntilSomething() const;

    Win32BackendOptions options_;
    SystemRealClock realClock_;
    ZlibCodec keyframeCodec_;
    PacedLoop loop_;
    SystemWindow window_;
    SingleCopy singleCopy_;
    std::string className_;
    std::string otherCopyClass_;  // the class the game asked about
    std::string title_;
    HWND mainWindow_ = nullptr;
    std::vector<WindowEvent> events_;
    std::vector<std::uint32_t> frame_;
    bool dirty_ = true;
    std::uint64_t shownChanges_ = 0;  // ScreenChanges() at the last present
    HostOverlay shownOverlay_;        // what was drawn over it then
    std::uint64_t lastPresentMs_ = 0;
    std::string windowError_;
    std::optional<bool> raisedOtherCopy_;
    WindowState opened_;
    bool shown_ = true;
    bool focused_ = true;
    bool stylusDown_ = false;
    LPARAM lastPress_ = 0;
    bool swallowReturnUp_ = false;

    PracticeControls practice_{loop_};
};
