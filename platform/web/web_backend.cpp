// The web backend: the page's input and the picture; the waiting is the PacedLoop's.
#include "platform/web/web_backend.h"

#include <algorithm>
#include <emscripten.h>
#include <string>
#include <vector>

#include "platform/toolkit/host_overlay.h"
#include "platform/web/page_bridge.h"
#include "platform/window.h"

namespace {

// A menu's button by its name: the game's for its tap regions, the text of a dialog's button.
std::string ButtonName(const MenuButton& button) {
    const std::vector<RECT> boxes = OpenDialogButtons();
    const std::vector<std::string> names = OpenDialogButtonNames();
    for (std::size_t i = 0; i < boxes.size() && i < names.size(); ++i) {
        const RECT& box = boxes[i];
        if (box.left == button.left && box.top == button.top && box.right - 1 == button.right &&
            box.bottom - 1 == button.bottom) {
            return names[i];
        }
    }
    return button.name;
}

}  // namespace

std::uint64_t PageClock::NowMs() {
    return static_cast<std::uint64_t>(emscripten_get_now());
}

WebBackend::WebBackend(InputRecorder* recorder, ScriptFeeder* replay, bool menuKeys)
    : loop_(clock_, *this, recorder, replay) {
    if (menuKeys && replay == nullptr) {
        loop_.EnableMenuKeys();
    }
}

void WebBackend::WaitForEvent(std::optional<std::uint64_t> timeoutMs) {
    RequestFrameIfDrawn();
    // The page is asked for a frame again when the overlay changes by itself, and a held tool
    // acts again in its time.
    for (const std::optional<std::uint64_t> soon :
         {loop_.MsUntilOverlayChanges(), practice_.MsUntilRepeat(clock_.NowMs())}) {
        if (soon && (!timeoutMs || *soon < *timeoutMs)) {
            timeoutMs = soon;
        }
    }
    WaitForPage(timeoutMs);
}

void WebBackend::RequestFrameIfDrawn() {
    if (!frameRequested_ &&
        (wholeFrame_ || ScreenChanges() != shownChanges_ || loop_.Overlay() != shownOverlay_)) {
        frameRequested_ = true;
        RequestFrame();
    }
}

void WebBackend::StylusDown(int x, int y, std::uint64_t ageMs) {
    if (stylusDown_ || x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight) {
        return;
    }
    if (loop_.PressInReplay(x, y)) {
        WakeGame();  // a replay's timeline, not the game's
        return;
    }
    stylusDown_ = true;
    lastPress_ = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    Queue(WM_LBUTTONDOWN, MK_LBUTTON, lastPress_, ageMs);
}

void WebBackend::StylusUp(std::uint64_t ageMs) {
    if (stylusDown_) {
        stylusDown_ = false;
        Queue(WM_LBUTTONUP, 0, lastPress_, ageMs);
    }
}

void WebBackend::Key(const PlayerKey& key, std::uint64_t ageMs) {
    loop_.QueueKey(key, ageMs);
    WakeGame();
}

void WebBackend::SetPractice(bool on) {
    if (on) {
        loop_.EnablePractice(keyframeCodec_);
    } else {
        loop_.DisablePractice();
    }
    WakeGame();
}

void WebBackend::ToolButton(bool down, PracticeAction action) {
    practice_.Button(down, action, clock_.NowMs());
    WakeGame();
}

bool WebBackend::PracticeKey(bool down, int usage, bool shift, bool repeat) {
    if (!practice_.Key(down, usage, PracticeToolOfKeyPlace(usage), shift, repeat, clock_.NowMs())) {
        return false;
    }
    WakeGame();
    return true;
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
    const HostOverlay overlay = loop_.Overlay();
    if (!wholeFrame_ && ScreenChanges() == shownChanges_ && overlay == shownOverlay_) {
        return nullptr;
    }
    wholeFrame_ = false;
    shownChanges_ = ScreenChanges();
    shownOverlay_ = overlay;
    if (overlay.focus != announcedFocus_) {
        announcedFocus_ = overlay.focus;
        TellPageMenuFocus(overlay.focus ? ButtonName(*overlay.focus) : "");
    }
    frame_.resize(static_cast<size_t>(kClientWidth) * kClientHeight);
    const std::uint32_t* picture = PictureToShow(frame_.data(), overlay);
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
