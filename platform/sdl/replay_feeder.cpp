/*
 * Turns a script into single steps for the caller: deliver an input, let the clock advance, or
 * stop. Read translates a command either into messages on pending_ or into a wait ending at
 * target_, and Next drains the messages before it looks at the wait. Load must have accepted the
 * script first; it also resets this state, so a feeder can be loaded again.
 */
#include "platform/sdl/replay_feeder.h"

#include <algorithm>

bool ReplayFeeder::Load(const Script& script, std::string* error) {
    for (const ScriptCommand& c : script.commands) {
        if (!IsInputOp(c.op) && !IsWaitOp(c.op)) {
            *error =
                script.fileName + ":" + std::to_string(c.line) + ": only input can be replayed";
            return false;
        }
    }
    commands_ = script.commands;
    next_ = 0;
    pending_.clear();
    waiting_ = false;
    target_ = 0;
    lastPress_ = 0;
    return true;
}

ReplayStep ReplayFeeder::Next(std::uint64_t now, bool hasDeadline, std::uint64_t deadline) {
    for (;;) {
        if (!pending_.empty()) {
            ReplayStep step{ReplayStep::Kind::Deliver, pending_.front(), now};
            pending_.pop_front();
            return step;
        }
        if (waiting_) {
            // A deadline at or before the target comes first, and waiting_ stays set so that the
            // next call resumes the same wait. With now 10, target 100 and deadline 40 the step
            // goes to 40; with no further deadline the next one goes to 100. The max keeps an
            // overdue deadline from turning the clock back.
            if (hasDeadline && deadline <= target_) {
                return {ReplayStep::Kind::AdvanceTo, {}, std::max(now, deadline)};
            }
            waiting_ = false;
            if (target_ > now) {
                return {ReplayStep::Kind::AdvanceTo, {}, target_};
            }
        }
        if (next_ >= commands_.size()) {
            return {ReplayStep::Kind::Finished, {}, now};
        }
        // As the headless runner does: inputs up to the next wait are queued together, so
        // a wait's target counts from before they are handled.
        while (next_ < commands_.size() && !waiting_) {
            // For press, wait 50, release at clock 1000, this queues the press, sets the target to
            // 1050 and leaves the release unread until the wait is over.
            Read(commands_[next_++], now);
        }
    }
}

void ReplayFeeder::Read(const ScriptCommand& c, std::uint64_t now) {
    LPARAM point = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
    switch (c.op) {
        case ScriptOp::Wait:
            waiting_ = true;
            target_ = now + c.number;
            break;
        case ScriptOp::At:
            waiting_ = true;
            // An absolute time; one already past becomes now, so it causes no advance.
            target_ = std::max(now, c.number);
            break;
        case ScriptOp::Press:
            pending_.push_back({WM_LBUTTONDOWN, MK_LBUTTON, point});
            lastPress_ = point;
            break;
        case ScriptOp::Release:
            pending_.push_back({WM_LBUTTONUP, 0, lastPress_});
            break;
        case ScriptOp::Tap:
            pending_.push_back({WM_LBUTTONDOWN, MK_LBUTTON, point});
            pending_.push_back({WM_LBUTTONUP, 0, point});
            lastPress_ = point;
            break;
        case ScriptOp::KeyDown:
            pending_.push_back({WM_KEYDOWN, c.key, 0});
            break;
        case ScriptOp::KeyUp:
            pending_.push_back({WM_KEYUP, c.key, 0});
            break;
        default:
            break;  // Load lets nothing else through
    }
}
