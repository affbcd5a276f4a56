#include "support/paced_system.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

#include "platform/window.h"

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    return screen;
}

void FakeSystem::TakeScreenshot() {
    screenshots.push_back({LogicalNow(), Screen()});
}

std::vector<LoopEvent> EventsOfScript(const Script& script) {
    std::vector<LoopEvent> events;
    std::uint64_t time = 0;
    LPARAM lastPress = 0;
    for (const ScriptCommand& c : script.commands) {
        const LPARAM point = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
        switch (c.op) {
            case ScriptOp::At:
                // Time never runs backwards: at 500, an At of 300 leaves it at 500, and a Wait of
                // 50 then gives 550.
                time = std::max(time, c.number);
                break;
            case ScriptOp::Wait:
                time += c.number;
                break;
            case ScriptOp::Press:
            case ScriptOp::Tap:
                events.push_back({time, LoopEvent::Kind::Input, WM_LBUTTONDOWN, MK_LBUTTON, point});
                lastPress = point;
                if (c.op == ScriptOp::Tap) {
                    events.push_back({time, LoopEvent::Kind::Input, WM_LBUTTONUP, 0, point});
                }
                break;
            case ScriptOp::Release:
                // A release happens where the stylus last went down, so the command's own point is
                // not used.
                events.push_back({time, LoopEvent::Kind::Input, WM_LBUTTONUP, 0, lastPress});
                break;
            case ScriptOp::KeyDown:
            case ScriptOp::KeyUp:
                events.push_back({time, LoopEvent::Kind::Input,
                                  c.op == ScriptOp::KeyDown ? WM_KEYDOWN : WM_KEYUP, c.key, 0});
                break;
            default:
                break;
        }
    }
    return events;
}

FakeSystem::FakeSystem(std::vector<LoopEvent> events, EventTimes times)
    : events_(std::move(events)), done_(events_.size(), false), times_(times) {
    // Stable, because a tap's press and release have the same time and must stay in that order.
    // The done_ marks are all false at this point, so they need no reordering.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const LoopEvent& a, const LoopEvent& b) { return a.at < b.at; });
}

std::uint64_t FakeSystem::RealTimeOf(std::size_t i) {
    const std::uint64_t at = events_[i].at;
    if (times_ == EventTimes::Real) {
        return at;
    }
    // While paused the game's clock does not come to it by itself.
    const std::optional<std::uint64_t> wait = loop_->Pacer().WaitUntil(at);
    return wait ? clock.now + *wait : kNever;
}

void FakeSystem::TakeEvents() {
    if (times_ == EventTimes::EventsByGameTime) {
        const std::uint64_t reached = loop_->Pacer().Reached();
        if (reached < lastGameTime_) {
            // Gone back: what the player did after that moment is done again.
            next_ = static_cast<std::size_t>(
                std::upper_bound(events_.begin(), events_.end(), reached,
                                 [](std::uint64_t t, const LoopEvent& e) { return t < e.at; }) -
                events_.begin());
        }
        lastGameTime_ = reached;
    }
    while (next_ < events_.size()) {
        if (done_[next_]) {
            ++next_;
            continue;
        }
        const bool due = times_ == EventTimes::Real ? events_[next_].at <= clock.now
                                                    : events_[next_].at <= lastGameTime_;
        if (!due) {
            return;
        }
        const LoopEvent e = events_[next_];
        done_[next_] = e.kind != LoopEvent::Kind::Input;  // the tools' keys act once
        ++next_;
        switch (e.kind) {
            case LoopEvent::Kind::Input:
                if (!route || !route(e)) {
                    loop_->QueueInput(e.message, e.wParam, e.lParam, e.ageMs);
                }
                break;
            case LoopEvent::Kind::Key: {
                const bool down = e.message == WM_KEYDOWN;
                loop_->QueueKey(e.wParam != 0 ? KeyForGame(down, static_cast<UINT>(e.wParam))
                                              : KeyForMenus(down, MenuKey::Back, true));
                break;
            }
            case LoopEvent::Kind::Close:
                if (atClose) {
                    atClose();
                }
                loop_->QueueClose();
                break;
            case LoopEvent::Kind::Screenshot:
                loop_->Screenshot();
                break;
            case LoopEvent::Kind::Pause:
                loop_->TogglePause();
                break;
            case LoopEvent::Kind::Step:
                loop_->Step();
                break;
            case LoopEvent::Kind::Rewind:
                // A held key: its presses come together.
                for (WPARAM n = std::max<WPARAM>(e.wParam, 1); n > 0; --n) {
                    loop_->Rewind();
                }
                return;  // what comes after waits until the rewind has acted
            case LoopEvent::Kind::Tool:
                loop_->Use(static_cast<PracticeTool>(e.wParam), static_cast<int>(e.lParam));
                return;  // a jump acts before what comes after
            case LoopEvent::Kind::Seek:
                loop_->SeekTo(e.wParam);
                return;
        }
    }
}

void FakeSystem::WaitForEvent(std::optional<std::uint64_t> timeoutMs) {
    if (eachWait) {
        eachWait();
    }
    std::uint64_t wake = timeoutMs ? clock.now + *timeoutMs : kNever;
    // Events that are done must not set the wake time, or the loop would be woken for nothing.
    while (next_ < events_.size() && done_[next_]) {
        ++next_;
    }
    if (next_ < events_.size()) {
        wake = std::min(wake, RealTimeOf(next_));
    }
    // No timeout, and no event that can come: none is left, or they go by game time and the game
    // is paused. Recording a failure and closing the loop ends the test instead of hanging it.
    if (wake == kNever) {
        ADD_FAILURE() << "the loop waits for an event that never comes";
        loop_->QueueClose();
        return;
    }
    // An event whose time has already passed would give a wake time before now, and the clock must
    // not go back.
    clock.now = std::max(clock.now, wake);
    TakeEvents();
}
