// The web backend: the page's canvas shows the main window's picture, the page's pointer and
// keys are the stylus and the game keys, and the logical clock is paced by the page's clock
// (performance.now()) by the same rules as the desktop's (platform/clock_pacing.h). The game
// keeps its blocking shape: waiting and sleeping hand the thread back to the browser
// (Asyncify) until the clock is due or the page has something for the game.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/clock_pacing.h"
#include "platform/input_recorder.h"

class PageClock : public RealClock {
 public:
    std::uint64_t NowMs() override;
};

class WebBackend final : public Backend {
 public:
    explicit WebBackend(InputRecorder* recorder) : pacer_(clock_), recorder_(recorder) {}

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override;
    void SleepFor(std::uint32_t ms) override;
    void ScreenChanged() override;

    // What the page reports: the stylus in client pixels, a game key, whether it can be seen.
    void StylusDown(int x, int y);
    void StylusUp();
    void Key(bool down, UINT virtualKey);
    void PageVisible(bool visible);

    // The picture to show as RGBA bytes, kClientWidth x kClientHeight, composed afresh when
    // something was drawn since the last call; null when nothing changed.
    const std::uint8_t* TakeFrame();

 private:
    struct Input {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    void Queue(UINT message, WPARAM wParam, LPARAM lParam);
    void Deliver(const Input& input);

    PageClock clock_;
    ClockPacer pacer_;
    InputRecorder* recorder_;
    std::deque<Input> pending_;
    bool stylusDown_ = false;
    LPARAM lastPress_ = 0;
    bool dirty_ = false;  // drawn into since the last frame
    std::vector<std::uint32_t> frame_;
};
