#include "platform/toolkit/paced_loop.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"
#include "platform/queue.h"
#include "platform/window.h"

PacedLoop::PacedLoop(RealClock& real, EventSource& events, InputRecorder* recorder,
                     ScriptFeeder* replay)
    : real_(real), events_(events), recorder_(recorder), replay_(replay), pacer_(real) {
    if (replay_) {
        replayEnd_ = ScriptLength(replay_->Played());
    }
}

namespace {

// Sets a flag for as long as it lives.
class Raised {
 public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

 private:
    bool& flag_;
};

}  // namespace

void PacedLoop::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    nextDue_ = hasDeadline ? std::optional(deadline) : std::nullopt;
    LookAtGame(true);
    if (catchUp_) {
        CatchUpWait(hasDeadline, deadline);
        return;
    }
    if (history_ && MachineAtRest() && PracticeAtRest()) {
        return;
    }
    if (replay_ && !replayOver_) {
        WaitForReplayInput(hasDeadline, deadline);
        return;
    }
    const Raised waiting(waiting_);
    for (;;) {
        events_.TakeEvents();
        if (JumpAsked() && MachineAtRest() && PracticeAtRest()) {
            return;
        }
        TakeStep();
        const WaitDecision d = DecideWait(
            LogicalNow(), hasDeadline, deadline,
            pending_.empty() ? std::nullopt : std::optional(pending_.front().input.time), pacer_);
        switch (d.kind) {
            case WaitDecision::Kind::ReachDeadline:
                AdvanceClockTo(d.clockTo);
                return;
            case WaitDecision::Kind::Deliver: {
                Pending next = pending_.front();
                pending_.pop_front();
                if (next.kind == Pending::Kind::Key && !RouteKey(&next, true)) {
                    break;  // the menus took it
                }
                AdvanceClockTo(d.clockTo);
                if (Perform(next, d.clockTo)) {
                    return;
                }
                break;
            }
            case WaitDecision::Kind::Wait:
                events_.WaitForEvent(d.waitMs);
                break;
        }
    }
}

// The script gives the input; a close ends the replay.
void PacedLoop::WaitForReplayInput(bool hasDeadline, std::uint64_t deadline) {
    for (;;) {
        events_.TakeEvents();
        if (JumpAsked() && MachineAtRest() && PracticeAtRest()) {
            return;
        }
        if (!pending_.empty()) {  // only a close is queued in a replay
            pending_.clear();
            EndReplay();
            return;
        }
        const FeedStep step = replay_->Next(LogicalNow(), hasDeadline, deadline);
        switch (step.kind) {
            case FeedStep::Kind::Deliver:
                Deliver(step.input);
                return;
            case FeedStep::Kind::AdvanceTo: {
                nextDue_ = step.clockTo;
                RealWait waited = WaitRealTime(step.clockTo, true);
                while (waited == RealWait::RewindAsked) {
                    if (PracticeAtRest()) {
                        return;  // the replay is put back where it stood then
                    }
                    waited = WaitRealTime(step.clockTo, true);
                }
                if (waited == RealWait::Closed) {
                    EndReplay();
                } else {
                    AdvanceClockTo(step.clockTo);
                }
                return;
            }
            case FeedStep::Kind::Command:
            case FeedStep::Kind::Limit:
                break;  // a replay holds no command (OnlyInput), and has no limit
            case FeedStep::Kind::Failed:
                std::fprintf(stderr, "fuselark: %s\n", step.error.c_str());
                EndReplay();
                return;
            case FeedStep::Kind::Finished:
                // A recording ends where the recorded game was closed: so does its replay.
                std::printf("fuselark: the replay is over\n");
                std::fflush(stdout);
                EndReplay();
                return;
        }
    }
}

void PacedLoop::EndReplay() {
    replayOver_ = true;
    std::erase_if(pending_, [](const Pending& p) { return p.kind == Pending::Kind::Close; });
    Perform({Pending::Kind::Close, {}, {}}, LogicalNow());
}

PacedLoop::RealWait PacedLoop::WaitRealTime(std::uint64_t logicalTarget, bool hostActions) {
    pacer_.DropStall(logicalTarget);
    for (;;) {
        events_.TakeEvents();
        if (closing_ && !hostActions) {
            return RealWait::Reached;  // the game's pause ends at once: it is to close
        }
        if (hostActions && !pending_.empty()) {
            return RealWait::Closed;  // only a close is queued in a replay
        }
        if (hostActions && JumpAsked() && MachineAtRest()) {
            return RealWait::RewindAsked;
        }
        if (!hostActions && JumpAsked() && pacer_.PausedFor(PauseReason::Player)) {
            // A jump acts once the game's pause is over: paused, it would never be.
            pacer_.StepTo(logicalTarget);
        }
        TakeStep();
        const std::optional<std::uint64_t> wait = pacer_.WaitUntil(logicalTarget);
        if (wait && *wait == 0) {
            return RealWait::Reached;
        }
        events_.WaitForEvent(wait);
    }
}

void PacedLoop::SleepFor(std::uint32_t ms) {
    const std::uint64_t start = LogicalNow();
    const std::uint64_t end = start + ms;
    LookAtGame(false);
    if (catchUp_) {
        CatchUpSleep(end);
        return;
    }
    nextDue_ = end;
    // Events keep coming in (and the picture keeps being shown) while the game sleeps.
    WaitRealTime(end, false);
    if (replay_ && !replayOver_) {
        ScriptInput input;
        while (replay_->NextInputOfSleep(end, &input)) {
            Deliver(input);
        }
        return;
    }
    EnterInputOfSleep(start, end);
}

void PacedLoop::EnterInputOfSleep(std::uint64_t start, std::uint64_t end) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->kind == Pending::Kind::Close) {
            ++it;  // the window's own actions wait for the game's next wait
            continue;
        }
        if (it->input.time >= end) {
            return;  // made after the pause: it waits, and so does all input after it
        }
        Pending pending = *it;
        it = pending_.erase(it);
        // At the end of a pause a key is the game's or nobody's: the menus never tap then.
        if (pending.kind == Pending::Kind::Key && !RouteKey(&pending, false)) {
            continue;
        }
        ScriptInput input = pending.input;
        input.time = std::max({input.time, start, lastStamp_});
        Deliver(input);
    }
}

bool PacedLoop::RouteKey(Pending* pending, bool gameWaits) {
    const PlayerKey& key = pending->key;
    const KeyRoute route =
        menus_ ? menus_->Route(key, gameWaits, real_.NowMs())
               : KeyRoute{key.virtualKey != 0 ? KeyRoute::To::Game : KeyRoute::To::Host};
    ScriptInput& input = pending->input;
    switch (route.to) {
        case KeyRoute::To::Host:
            return false;
        case KeyRoute::To::Game:
            input.message = key.down ? WM_KEYDOWN : WM_KEYUP;
            input.wParam = key.virtualKey;
            input.lParam = 0;
            break;
        case KeyRoute::To::Tap: {
            const LPARAM at = MAKELPARAM(static_cast<WORD>(route.x), static_cast<WORD>(route.y));
            input.message = WM_LBUTTONDOWN;
            input.wParam = MK_LBUTTON;
            input.lParam = at;
            pending_.push_front({Pending::Kind::Input, {input.time, WM_LBUTTONUP, 0, at}, {}});
            break;
        }
    }
    pending->kind = Pending::Kind::Input;
    return true;
}

bool PacedLoop::Perform(const Pending& pending, std::uint64_t stamp) {
    switch (pending.kind) {
        case Pending::Kind::Input: {
            ScriptInput input = pending.input;
            input.time = stamp;
            Deliver(input);
            return true;
        }
        case Pending::Kind::Close:
            // Through the window procedure, which ends the game by destroying the window.
            if (MainWindow()) {
                PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
            } else {
                PostQuitMessage(0);
            }
            return true;
        case Pending::Kind::Key:
            break;  // routed before (RouteKey)
    }
    return false;
}

void PacedLoop::Deliver(const ScriptInput& input) {
    if (recorder_ && recorder_->Recording()) {
        recorder_->Record(input.time, input.message, input.wParam, input.lParam);
    }
    ++inputsDelivered_;
    if (history_ && !replay_) {  // a replay's inputs are its script's
        history_->Delivered(input);
        branch_.push_back(input);
    }
    events_.InputDelivered();
    lastStamp_ = input.time;
    if (input.message == WM_LBUTTONDOWN) {
        lastPress_ = input.lParam;
    }
    PostInputAt(input.time, MainWindow(), input.message, input.wParam, input.lParam);
}

void PacedLoop::QueueInput(UINT message, WPARAM wParam, LPARAM lParam, std::uint64_t ageMs) {
    if (replay_) {
        return;  // a replay plays the script's input only
    }
    if (menus_ && message == WM_LBUTTONDOWN) {
        menus_->StylusUsed();
    }
    pending_.push_back({Pending::Kind::Input, {MadeAt(ageMs), message, wParam, lParam}, {}});
}

void PacedLoop::QueueKey(const PlayerKey& key, std::uint64_t ageMs) {
    if (replay_) {
        return;
    }
    pending_.push_back({Pending::Kind::Key, {MadeAt(ageMs), 0, 0, 0}, key});
}

std::uint64_t PacedLoop::MadeAt(std::uint64_t ageMs) {
    const std::uint64_t reached = pacer_.Reached();
    std::uint64_t made = std::max(LogicalNow(), reached - std::min(ageMs, reached));
    if (!pending_.empty()) {
        made = std::max(made, pending_.back().input.time);
    }
    return made;
}

HostOverlay PacedLoop::Overlay() const {
    HostOverlay overlay;
    overlay.paused = ShowsPaused();
    if (menus_) {
        overlay.focus = menus_->Focus(waiting_);
        overlay.hint = menus_->Hint(real_.NowMs());
    }
    overlay.readout = Readout();
    return overlay;
}

std::optional<std::uint64_t> PacedLoop::MsUntilOverlayChanges() const {
    std::optional<std::uint64_t> soonest = ReadoutGoesInMs();
    if (const std::optional<std::uint64_t> ends = menus_ ? menus_->HintEndsAt() : std::nullopt) {
        const std::uint64_t now = real_.NowMs();
        if (*ends > now && (!soonest || *ends - now < *soonest)) {
            soonest = *ends - now;
        }
    }
    return soonest;
}

bool PacedLoop::InputWaiting() const {
    return waiting_ && std::any_of(pending_.begin(), pending_.end(),
                                   [](const Pending& p) { return p.kind != Pending::Kind::Close; });
}

void PacedLoop::Screenshot() {
    events_.TakeScreenshot();
}

void PacedLoop::QueueClose() {
    closing_ = true;
    for (const Pending& p : pending_) {
        if (p.kind == Pending::Kind::Close) {
            return;
        }
    }
    ScriptInput when;
    when.time = std::max(LogicalNow(), pacer_.Reached());
    pending_.push_back({Pending::Kind::Close, when, {}});
}
