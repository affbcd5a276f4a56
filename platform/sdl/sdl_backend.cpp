// The desktop backend's clock side: waiting, sleeping, and handing queued input to the game.
#include "platform/sdl/sdl_backend.h"

#include <cstdio>

#include "platform/queue.h"
#include "platform/sdl/sdl_backend_private.h"
#include "platform/window.h"

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : options_(options),
      pacer_(realClock_),
      frame_(static_cast<size_t>(kClientWidth) * kClientHeight) {
    raiseEvent_ = SDL_RegisterEvents(1);
}

SdlBackend::~SdlBackend() {
    endpoint_.reset();
    CloseWindow();
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
}

void SdlBackend::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    for (;;) {
        PumpEvents();
        PresentIfDue();
        if (options_.replay && !replayFinished_) {
            if (ReplayStep(hasDeadline, deadline)) {
                return;
            }
            continue;
        }
        std::uint64_t now = LogicalNow();
        WaitDecision d = DecideWait(now, hasDeadline, deadline, !pending_.empty(), pacer_);
        switch (d.kind) {
            case WaitDecision::Kind::ReachDeadline:
                AdvanceClockTo(d.clockTo);
                return;
            case WaitDecision::Kind::Deliver: {
                AdvanceClockTo(d.clockTo);
                Pending next = pending_.front();
                pending_.pop_front();
                if (Perform(next)) {
                    return;
                }
                break;
            }
            case WaitDecision::Kind::Wait:
                WaitEvent(Sooner(d.waitMs));
                break;
        }
    }
}

// In a replay the script gives the input; the window's own actions (screenshot, close)
// still act, at the clock's current value.
bool SdlBackend::ReplayStep(bool hasDeadline, std::uint64_t deadline) {
    if (!pending_.empty()) {
        Pending next = pending_.front();
        pending_.pop_front();
        return Perform(next);
    }
    ::ReplayStep step = options_.replay->Next(LogicalNow(), hasDeadline, deadline);
    switch (step.kind) {
        case ::ReplayStep::Kind::Deliver:
            Deliver(step.input.message, step.input.wParam, step.input.lParam);
            return true;
        case ::ReplayStep::Kind::AdvanceTo:
            if (!WaitRealTime(step.clockTo)) {
                Pending close = pending_.front();
                pending_.pop_front();
                return Perform(close);
            }
            AdvanceClockTo(step.clockTo);
            return true;
        case ::ReplayStep::Kind::Finished:
            // A recording ends where the recorded game was closed: so does its replay.
            replayFinished_ = true;
            std::printf("fuselark: the replay is over\n");
            std::fflush(stdout);
            return Perform({Pending::Kind::Close, 0, 0, 0});
    }
    return false;
}

// Waits until the real clock reaches a logical time, taking events and presenting meanwhile.
// Returns false, early, when the window is to close.
bool SdlBackend::WaitRealTime(std::uint64_t logicalTarget) {
    pacer_.DropExcessLag(LogicalNow());
    for (;;) {
        PumpEvents();
        PresentIfDue();
        while (!pending_.empty()) {
            if (pending_.front().kind == Pending::Kind::Close) {
                return false;
            }
            pending_.pop_front();  // only screenshots and closes are queued in a replay
            TakeScreenshot();
        }
        std::optional<std::uint64_t> wait = pacer_.WaitUntil(logicalTarget);
        if (wait && *wait == 0) {
            return true;
        }
        WaitEvent(Sooner(wait));
    }
}

void SdlBackend::SleepFor(std::uint32_t ms) {
    pacer_.DropExcessLag(LogicalNow());
    std::uint64_t target = LogicalNow() + ms;
    AdvanceClockTo(target);
    // Events keep coming in (and the picture keeps being shown) while the game sleeps; the
    // input waits for the next WaitForInput.
    for (;;) {
        PumpEvents();
        PresentIfDue();
        std::optional<std::uint64_t> wait = pacer_.WaitUntil(target);
        if (wait && *wait == 0) {
            return;
        }
        WaitEvent(Sooner(wait));
    }
}

bool SdlBackend::Perform(const Pending& pending) {
    switch (pending.kind) {
        case Pending::Kind::Input:
            Deliver(pending.message, pending.wParam, pending.lParam);
            return true;
        case Pending::Kind::Screenshot:
            TakeScreenshot();
            return false;
        case Pending::Kind::Close:
            // Through the window procedure, which ends the game by destroying the window.
            if (MainWindow()) {
                PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
            } else {
                PostQuitMessage(0);
            }
            return true;
    }
    return false;
}

void SdlBackend::Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    if (options_.recorder && options_.recorder->Recording()) {
        options_.recorder->Record(LogicalNow(), message, wParam, lParam);
    }
    if (std::FILE* trace = TraceFile()) {
        std::fprintf(trace, "deliver %llu\n", static_cast<unsigned long long>(SDL_GetTicks64()));
    }
    PostInput(MainWindow(), message, wParam, lParam);
}

void SdlBackend::QueueInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (options_.replay) {
        return;  // a replay plays the script's input only
    }
    pending_.push_back({Pending::Kind::Input, message, wParam, lParam});
}

void SdlBackend::QueueHostAction(Pending::Kind kind) {
    if (kind == Pending::Kind::Close) {
        for (const Pending& p : pending_) {
            if (p.kind == Pending::Kind::Close) {
                return;
            }
        }
    }
    pending_.push_back({kind, 0, 0, 0});
}
