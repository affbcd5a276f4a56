// The desktop backend's picture: presenting at most once per refresh, and where screenshots go.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/screenshots.h"
#include "platform/sdl/pictures_dir.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/window.h"

namespace {

// A present falls due while a timer of the game's is about to: by at most this much, the
// picture waits for the timer's tick and shows what it drew (a step of the player a frame
// sooner), rather than show what is about to change.
constexpr std::uint64_t kTickWaitMs = 2;

}  // namespace

std::optional<std::uint64_t> SdlBackend::MsUntilPresent() const {
    if (!window_ || loop_.Pacer().PausedFor(PauseReason::Hidden) ||
        (!dirty_ && ScreenChanges() == shownChanges_ && loop_.Overlay() == shownOverlay_)) {
        return std::nullopt;
    }
    const std::uint64_t now = SDL_GetTicks64();
    const std::uint64_t due = lastPresentMs_ + refreshMs_;
    if (due > now) {
        return due - now;
    }
    const std::optional<std::uint64_t> tick = loop_.MsUntilDue();
    if (tick && *tick <= kTickWaitMs && now < due + kTickWaitMs) {
        return due + kTickWaitMs - now;  // the tick comes first, and the present after it
    }
    return 0;
}

std::optional<std::uint64_t> SdlBackend::Sooner(std::optional<std::uint64_t> a) const {
    std::optional<std::uint64_t> soonest = a;
    for (std::optional<std::uint64_t> b :
         {MsUntilPresent(), practice_.MsUntilRepeat(SDL_GetTicks64()),
          loop_.MsUntilOverlayChanges()}) {
        if (b) {
            soonest = soonest ? std::min(*soonest, *b) : *b;
        }
    }
    return soonest;
}

void SdlBackend::PresentIfDue() {
    std::optional<std::uint64_t> wait = MsUntilPresent();
    if (wait && *wait == 0) {
        Present();
    }
}

void SdlBackend::Present() {
    if (!window_) {
        return;
    }
    shownChanges_ = ScreenChanges();
    shownOverlay_ = loop_.Overlay();
    presenter_.Present(PictureToShow(frame_.data(), shownOverlay_));
    lastPresentMs_ = SDL_GetTicks64();
    dirty_ = false;
    if (std::FILE* trace = TraceFile()) {
        std::fprintf(trace, "present %llu\n", static_cast<unsigned long long>(lastPresentMs_));
        std::fflush(trace);
    }
}

void SdlBackend::TakeScreenshot() {
    std::string folder = options_.settings.screenshotFolder;
    if (folder.rfind("~/", 0) == 0 && std::getenv("HOME")) {
        folder = std::getenv("HOME") + folder.substr(1);
    }
    if (folder.empty()) {
        folder = PicturesDir();
    }
    SaveScreenshot(folder, '/', frame_.data());
}
