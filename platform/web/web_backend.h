// The web backend: the page's canvas shows the main window's picture, the page's pointer and
// keys are the stylus and the game keys, and the waiting and sleeping are the PacedLoop's
// (platform/toolkit/paced_loop.h) over the page's clock (performance.now()), as on the desktop. The
// game keeps its blocking shape: waiting and sleeping hand the thread back to the browser
// (Asyncify) until the clock is due or the page has something for the game.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/practice_controls.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/web/page_codec.h"

class PageClock : public RealClock {
 public:
    std::uint64_t NowMs() override;
};

class WebBackend final : public Backend, private EventSource {
 public:
    // recorder and replay may be null. With menuKeys, the arrows, Enter and Escape work the
    // menus (never in a replay, which plays the recorded input only).
    WebBackend(InputRecorder* recorder, ScriptFeeder* replay, bool menuKeys);

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        loop_.WaitForInput(hasDeadline, deadline);
    }
    void SleepFor(std::uint32_t ms) override { loop_.SleepFor(ms); }

    // What the page reports: the stylus in client pixels, a key or a gamepad's button (its turn
    // comes as any input's: the menus' or the game's, menu_keys.h), whether it can be seen.
    // ageMs: how long ago the page's event was made, by its own time stamp (a touch comes to
    // the page a frame after the finger, and the game takes it as made then).
    void StylusDown(int x, int y, std::uint64_t ageMs);
    void StylusUp(std::uint64_t ageMs);
    void Key(const PlayerKey& key, std::uint64_t ageMs);
    void PageVisible(bool visible);

    // The practice tools: the page's switch (a replay keeps them on), its buttons, pressed and
    // let go, and a key by its place (practice_keys.h): whether the tools took it.
    void SetPractice(bool on);
    void ToolButton(bool down, PracticeAction action);
    bool PracticeKey(bool down, int usage, bool shift, bool repeat);

    // The picture to show as RGBA bytes, kClientWidth x kClientHeight, composed afresh when
    // something was drawn since the last call; null when nothing changed.
    const std::uint8_t* TakeFrame();

 private:
    // The loop's event source: the page's events come by themselves, between two waits.
    void TakeEvents() override { practice_.RepeatHeld(clock_.NowMs()); }
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override;
    void TakeScreenshot() override {}  // the page has no screenshot key
    void OverlayChanged() override { ShowWholeFrame(); }
    void Rewound(std::uint64_t /*from*/, std::uint64_t /*to*/) override { ShowWholeFrame(); }

    void Queue(UINT message, WPARAM wParam, LPARAM lParam, std::uint64_t ageMs);
    // Asks the page for a frame when something was drawn since the last one and none is asked
    // for yet: the page shows it as soon as the game hands the thread back.
    void RequestFrameIfDrawn();
    // The next frame is made whatever was drawn (the paused sign came or went, the focus mark
    // moved, the machine was put back), and asked for.
    void ShowWholeFrame() {
        wholeFrame_ = true;
        RequestFrameIfDrawn();
    }

    PageClock clock_;
    PageCodec keyframeCodec_;
    PacedLoop loop_;
    PracticeControls practice_{loop_};
    bool stylusDown_ = false;
    LPARAM lastPress_ = 0;
    std::uint64_t shownChanges_ = 0;            // ScreenChanges() at the last frame
    HostOverlay shownOverlay_;                  // what was drawn over it
    std::optional<MenuButton> announcedFocus_;  // the menus' focus the page last read out
    bool frameRequested_ = false;
    bool wholeFrame_ = false;  // the next frame is made whatever was drawn
    std::vector<std::uint32_t> frame_;
};
