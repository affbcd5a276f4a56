#include "platform/toolkit/script_feeder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The latest time a script may reach, as with `at`; further on the clock would wrap.
constexpr std::uint64_t kLatestTime = std::numeric_limits<std::int64_t>::max();

std::string LineOf(const Script& script, const ScriptCommand& command) {
    return script.fileName + ":" + std::to_string(command.line);
}

FeedStep Step(FeedStep::Kind kind) {
    FeedStep step;
    step.kind = kind;
    return step;
}

FeedStep AdvanceTo(std::uint64_t clockTo) {
    FeedStep step = Step(FeedStep::Kind::AdvanceTo);
    step.clockTo = clockTo;
    return step;
}

}  // namespace

ScriptFeeder::ScriptFeeder(Script script) : script_(std::move(script)) {}

FeedStep ScriptFeeder::Next(std::uint64_t now, bool hasDeadline, std::uint64_t deadline,
                            std::uint64_t limit) {
    for (;;) {
        // The commands up to the next wait are read together, so that the wait counts from
        // before their input is handled and checks among them see the game before it.
        if (!waiting_ && next_ < script_.commands.size()) {
            const ScriptCommand command = script_.commands[next_];
            if (IsWaitOp(command.op) && !TargetOf(command, now, &target_)) {
                FeedStep failed = Step(FeedStep::Kind::Failed);
                failed.error = LineOf(script_, command) + ": wait: the clock would pass " +
                               std::to_string(kLatestTime) + " ms";
                return failed;
            }
            ++next_;
            if (IsInputOp(command.op)) {
                Queue(next_ - 1, now);
            } else if (IsWaitOp(command.op)) {
                waiting_ = true;
            } else {
                FeedStep step = Step(FeedStep::Kind::Command);
                step.command = command;
                return step;
            }
            continue;
        }
        if (HasQueued()) {
            FeedStep step = Step(FeedStep::Kind::Deliver);
            step.input = TakeQueued();
            step.input.time = std::max(step.input.time, now);
            return step;
        }
        if (waiting_) {
            // Where the clock would go next: past the limit, the feeder stays where it is.
            const std::uint64_t to =
                hasDeadline && deadline <= target_ ? std::max(deadline, now) : target_;
            if (to > now && to > limit) {
                return Step(FeedStep::Kind::Limit);
            }
            if (hasDeadline && deadline <= target_) {
                return AdvanceTo(to);
            }
            waiting_ = false;
            if (target_ > now) {
                return AdvanceTo(target_);
            }
            continue;
        }
        if (finalWaitDone_) {
            return Step(FeedStep::Kind::Finished);
        }
        finalWaitDone_ = true;
        waiting_ = true;
        target_ = now;
    }
}

bool ScriptFeeder::NextInputOfSleep(std::uint64_t end, ScriptInput* out) {
    for (;;) {
        if (HasQueued()) {
            if (queued_.front().time >= end) {
                return false;
            }
            *out = TakeQueued();
            return true;
        }
        // The current wait is over before the pause ends: read on, at its target.
        if (!waiting_ || target_ >= end || next_ == script_.commands.size()) {
            return false;
        }
        // Only input and at: a wait runs the game for its time once the game runs again, and
        // anything else waits for the game to wait.
        const ScriptCommand command = script_.commands[next_];
        if (IsInputOp(command.op)) {
            Queue(next_, target_);
        } else if (command.op == ScriptOp::At) {
            TargetOf(command, target_, &target_);
        } else {
            return false;
        }
        ++next_;
    }
}

ScriptFeeder::Position ScriptFeeder::Where() const {
    return {next_, queued_, waiting_, target_, finalWaitDone_, lastPress_};
}

void ScriptFeeder::GoTo(const Position& position) {
    // A position beyond this script's end becomes its end, so next_ stays a valid index or the
    // count.
    next_ = std::min(position.next, script_.commands.size());
    queued_ = position.queued;
    waiting_ = position.waiting;
    target_ = position.target;
    finalWaitDone_ = position.finalWaitDone;
    lastPress_ = position.lastPress;
}

std::optional<ScriptCommand> ScriptFeeder::TakeUnread() {
    queued_.clear();
    if (next_ == script_.commands.size()) {
        return std::nullopt;
    }
    return script_.commands[next_++];
}

// An at whose time has passed ends at once: `at 500` read at 800 gives 800.
bool ScriptFeeder::TargetOf(const ScriptCommand& command, std::uint64_t time,
                            std::uint64_t* target) const {
    if (command.op == ScriptOp::At) {
        *target = std::max(command.number, time);
        return true;
    }
    // Compares with the room left instead of adding first, since the sum could wrap and look
    // small.
    if (command.number > kLatestTime - std::min(time, kLatestTime)) {
        return false;
    }
    *target = time + command.number;
    return true;
}

void ScriptFeeder::Queue(std::size_t command, std::uint64_t time) {
    // The commands read since the stretch's last are no input: it takes this one too.
    if (!queued_.empty() && queued_.back().time == time) {
        queued_.back().to = command + 1;
        return;
    }
    queued_.push_back({time, command, command + 1, false});
}

bool ScriptFeeder::HasQueued() {
    while (!queued_.empty()) {
        QueuedInput& front = queued_.front();
        while (front.from < front.to && !IsInputOp(script_.commands[front.from].op)) {
            ++front.from;
        }
        if (front.from < front.to) {
            return true;
        }
        queued_.pop_front();
    }
    return false;
}

ScriptInput ScriptFeeder::TakeQueued() {
    QueuedInput& front = queued_.front();
    const ScriptCommand command = script_.commands[front.from];
    const LPARAM point = MAKELPARAM(static_cast<WORD>(command.x), static_cast<WORD>(command.y));
    ScriptInput input{front.time, 0, 0, 0};
    bool done = true;
    switch (command.op) {
        case ScriptOp::Press:
            input = {front.time, WM_LBUTTONDOWN, MK_LBUTTON, point};
            lastPress_ = point;
            break;
        case ScriptOp::Tap:
            if (!front.pressGiven) {
                input = {front.time, WM_LBUTTONDOWN, MK_LBUTTON, point};
                lastPress_ = point;
                done = false;
            } else {
                input = {front.time, WM_LBUTTONUP, 0, point};
            }
            front.pressGiven = !front.pressGiven;
            break;
        case ScriptOp::Release:
            input = {front.time, WM_LBUTTONUP, 0, lastPress_};
            break;
        case ScriptOp::KeyDown:
            input = {front.time, WM_KEYDOWN, command.key, 0};
            break;
        case ScriptOp::KeyUp:
            input = {front.time, WM_KEYUP, command.key, 0};
            break;
        default:
            break;
    }
    if (done) {
        ++front.from;
    }
    return input;
}

Script ScriptOfInputs(const std::string& fileName, const std::vector<ScriptInput>& inputs) {
    Script script;
    script.fileName = fileName;
    for (const ScriptInput& input : inputs) {
        ScriptCommand command;
        switch (input.message) {
            case WM_LBUTTONDOWN:
                command.op = ScriptOp::Press;
                command.x = LOWORD(static_cast<std::uintptr_t>(input.lParam));
                command.y = HIWORD(static_cast<std::uintptr_t>(input.lParam));
                break;
            case WM_LBUTTONUP:
                command.op = ScriptOp::Release;
                break;
            case WM_KEYDOWN:
            case WM_KEYUP:
                command.op = input.message == WM_KEYDOWN ? ScriptOp::KeyDown : ScriptOp::KeyUp;
                command.key = static_cast<std::uint8_t>(input.wParam);
                break;
            default:
                continue;
        }
        ScriptCommand at;
        at.op = ScriptOp::At;
        at.number = input.time;
        script.commands.push_back(at);
        script.commands.push_back(command);
    }
    return script;
}

std::uint64_t ScriptLength(const Script& script) {
    std::uint64_t time = 0;
    for (const ScriptCommand& c : script.commands) {
        if (c.op == ScriptOp::At) {
            time = std::max(time, c.number);
        } else if (IsWaitOp(c.op)) {
            time += std::min(c.number, kLatestTime - std::min(time, kLatestTime));
        }
    }
    return time;
}

// Stops at the first command that is neither input nor wait. A seed does not count, as it is kept
// outside the commands.
bool OnlyInput(const Script& script, std::string* error) {
    for (const ScriptCommand& c : script.commands) {
        if (!IsInputOp(c.op) && !IsWaitOp(c.op)) {
            *error = LineOf(script, c) + ": only input can be replayed";
            return false;
        }
    }
    return true;
}
