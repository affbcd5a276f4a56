// The web backend: the page's input and the picture; the waiting is the PacedLoop's.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include "platform/toolkit/host_overlay.h"
#include "platform/web/page_bridge.h"
#include "platform/window.h"

std::uint64_t PageClock::NowMs() {
    return static_cast<std::uint64_t>(emscripten_get_now());
}

WebBackend::WebBackend(InputRecorder* recorder, ScriptFeeder* replay, bool menuKeys)
    : loop_(clock_, *this, recorder, replay) {
    if (menuKeys && replay == nullptr) {
        menus_.emplace([this](int x, int y) {
            const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
            Queue(WM_LBUTTONDOWN, MK_LBUTTON, at, menuKeyAgeMs_);
            Queue(WM_LBUTTONUP, 0, at, menuKeyAgeMs_);
        });
    }
}

void WebBackend::WaitForEvent(std::optional<std::uint64_t> timeoutMs) {
    RequestFrameIfDrawn();
    WaitForPage(timeoutMs);
}

void WebBackend::RequestFrameIfDrawn() {
    if (!frameRequested_ && (wholeFrame_ || ScreenChanges() != shownChanges_)) {
        frameRequested_ = true;
        RequestFrame();
    }
}

void WebBackend::StylusDown(int x, int y, std::uint64_t ageMs) {
    if (stylusDown_ || x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight) {
        return;
    }
    stylusDown_ = true;
    if (menus_) {
        menus_->StylusUsed();
        ShowWholeFrame();
    }
    lastPress_ = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    Queue(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_, ageMs);
}

void WebBackend::StylusUp(std::uint64_t ageMs) {
    if (stylusDown_) {
        stylusDown_ = false;
        Queue(WM_LBUTTONUP, 0, lastPress_, ageMs);
    }
}

void WebBackend::Key(bool down, UINT virtualKey, std::uint64_t ageMs) {
    menuKeyAgeMs_ = ageMs;
    if (menus_ && menus_->Key(down, virtualKey)) {
        ShowWholeFrame();  // the focus mark moved
        return;
    }
    if (virtualKey != VK_ESCAPE) {  // the page hands the game its five keys only
        Queue(down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 0, ageMs);
    }
}

void WebBackend::SetPractice(bool on) {
    if (on) {
        loop_.EnablePractice(keyframeCodec_);
    } else {
        loop_.DisablePractice();
    }
    WakeGame();
}

void WebBackend::UseTool(PracticeTool tool) {
    loop_.Use(tool);
    WakeGame();
}

void WebBackend::PageVisible(bool visible) {
    if (visible) {
        loop_.Pacer().Resume();
        ShowWholeFrame();
    } else {
        loop_.Pacer().Pause();
    }
    WakeGame();
}

const std::uint8_t* WebBackend::TakeFrame() {
    frameRequested_ = false;
    if (!wholeFrame_ && ScreenChanges() == shownChanges_) {
        return nullptr;
    }
    wholeFrame_ = false;
    shownChanges_ = ScreenChanges();
    frame_.resize(static_cast<size_t>(kClientWidth) * kClientHeight);
    const std::uint32_t* picture =
        PictureToShow(frame_.data(), loop_.ShowsPaused(), menus_ ? menus_->Focus() : std::nullopt);
    // 0x00RRGGBB to the bytes R, G, B, A of the canvas.
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        const std::uint32_t pixel = picture[i];
        frame_[i] = 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
    }
    return reinterpret_cast<const std::uint8_t*>(frame_.data());
}

void WebBackend::Queue(UINT message, WPARAM wParam, LPARAM lParam, std::uint64_t ageMs) {
    loop_.QueueInput(message, wParam, lParam, ageMs);
    WakeGame();
}
