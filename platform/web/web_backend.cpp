// The web backend: waiting, sleeping, the page's input and the picture.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include "platform/queue.h"
#include "platform/web/page_bridge.h"
#include "platform/window.h"

std::uint64_t PageClock::NowMs() {
    return static_cast<std::uint64_t>(emscripten_get_now());
}

// The desktop's rule (DecideWait): an input enters at the time the page's clock has reached,
// only before the next due timer; input that came while a handler ran or slept waits here.
void WebBackend::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    for (;;) {
        WaitDecision d = DecideWait(LogicalNow(), hasDeadline, deadline, !pending_.empty(), pacer_);
        switch (d.kind) {
            case WaitDecision::Kind::ReachDeadline:
                AdvanceClockTo(d.clockTo);
                return;
            case WaitDecision::Kind::Deliver:
                AdvanceClockTo(d.clockTo);
                Deliver(pending_.front());
                pending_.pop_front();
                return;
            case WaitDecision::Kind::Wait:
                WaitForPage(d.waitMs);
                break;
        }
    }
}

// The browser goes on meanwhile: frames are shown and input is taken for the next wait.
void WebBackend::SleepFor(std::uint32_t ms) {
    pacer_.DropExcessLag(LogicalNow());
    const std::uint64_t target = LogicalNow() + ms;
    AdvanceClockTo(target);
    for (;;) {
        std::optional<std::uint64_t> wait = pacer_.WaitUntil(target);
        if (wait && *wait == 0) {
            return;
        }
        WaitForPage(wait);
    }
}

void WebBackend::ScreenChanged() {
    if (!dirty_) {
        dirty_ = true;
        RequestFrame();
    }
}

void WebBackend::StylusDown(int x, int y) {
    if (stylusDown_ || x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight) {
        return;
    }
    stylusDown_ = true;
    lastPress_ = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    Queue(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_);
}

void WebBackend::StylusUp() {
    if (stylusDown_) {
        stylusDown_ = false;
        Queue(WM_LBUTTONUP, 0, lastPress_);
    }
}

void WebBackend::Key(bool down, UINT virtualKey) {
    Queue(down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 0);
}

void WebBackend::PageVisible(bool visible) {
    if (visible) {
        pacer_.Resume();
        dirty_ = false;
        ScreenChanged();
    } else {
        pacer_.Pause();
    }
    WakeGame();
}

const std::uint8_t* WebBackend::TakeFrame() {
    if (!dirty_) {
        return nullptr;
    }
    dirty_ = false;
    frame_.resize(static_cast<size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(frame_.data());
    // 0x00RRGGBB to the bytes R, G, B, A of the canvas.
    for (std::uint32_t& pixel : frame_) {
        pixel = 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
    }
    return reinterpret_cast<const std::uint8_t*>(frame_.data());
}

void WebBackend::Queue(UINT message, WPARAM wParam, LPARAM lParam) {
    pending_.push_back({message, wParam, lParam});
    WakeGame();
}

void WebBackend::Deliver(const Input& input) {
    if (recorder_) {
        recorder_->Record(LogicalNow(), input.message, input.wParam, input.lParam);
    }
    PostInput(MainWindow(), input.message, input.wParam, input.lParam);
}
