#include "platform/headless/script_player.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/headless/script_checks.h"
#include "platform/queue.h"

namespace {

// A program that keeps waiting after it was told to quit would spin for ever: stop it.
constexpr std::uint64_t kWaitsAllowedAfterQuit = 1'000'000;

// The latest time a script may reach, as with `at`; further on the clock would wrap.
constexpr std::uint64_t kLatestTime = std::numeric_limits<std::int64_t>::max();

}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script, const ScriptWorld& world,
                           std::function<void()> atEnd)
    : script_(script), world_(world), endOutputs_(std::move(atEnd)) {}

void ScriptPlayer::SleepFor(std::uint32_t ms) {
    AdvanceClockTo(LogicalNow() + ms);
}

void ScriptPlayer::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    if (quitPosted_) {
        if (++waitsAfterQuit_ > kWaitsAllowedAfterQuit) {
            throw ScriptStop{1, script_.fileName + ": the program did not end after the script"};
        }
        return;
    }
    if (!pending_.empty()) {
        const PendingInput input = pending_.front();
        pending_.pop_front();
        PostInput(MainWindow(), input.message, input.wParam, input.lParam);
        return;
    }
    if (waiting_) {
        const std::uint64_t now = LogicalNow();
        if (hasDeadline && deadline <= target_) {
            AdvanceClockTo(std::max(deadline, now));
            return;
        }
        AdvanceClockTo(std::max(target_, now));
        waiting_ = false;
    }
    RunCommandsUntilWait();
}

void ScriptPlayer::Queue(const ScriptCommand& command) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(command.x), static_cast<WORD>(command.y));
    switch (command.op) {
        case ScriptOp::Press:
        case ScriptOp::Tap:
            lastPressX_ = static_cast<WORD>(command.x);
            lastPressY_ = static_cast<WORD>(command.y);
            pending_.push_back({WM_LBUTTONDOWN, MK_LBUTTON, at});
            if (command.op == ScriptOp::Tap) {
                pending_.push_back({WM_LBUTTONUP, 0, at});
            }
            break;
        case ScriptOp::Release:
            pending_.push_back({WM_LBUTTONUP, 0, MAKELPARAM(lastPressX_, lastPressY_)});
            break;
        case ScriptOp::KeyDown:
            pending_.push_back({WM_KEYDOWN, command.key, 0});
            break;
        case ScriptOp::KeyUp:
            pending_.push_back({WM_KEYUP, command.key, 0});
            break;
        default:
            break;
    }
}

void ScriptPlayer::RunCommandsUntilWait() {
    while (nextCommand_ < script_.commands.size()) {
        const ScriptCommand& command = script_.commands[nextCommand_++];
        if (IsInputOp(command.op)) {
            Queue(command);
        } else if (IsWaitOp(command.op)) {
            const std::uint64_t now = LogicalNow();
            if (command.op == ScriptOp::Wait &&
                command.number > kLatestTime - std::min(now, kLatestTime)) {
                throw ScriptStop{2, script_.fileName + ":" + std::to_string(command.line) +
                                        ": wait: the clock would pass " +
                                        std::to_string(kLatestTime) + " ms"};
            }
            target_ = command.op == ScriptOp::Wait ? now + command.number
                                                   : std::max<std::uint64_t>(command.number, now);
            waiting_ = true;
            return;
        } else {
            RunCommandNow(script_, command, world_, false);
        }
    }
    if (!finalWaitDone_) {
        finalWaitDone_ = true;
        target_ = LogicalNow();
        waiting_ = true;
        return;
    }
    if (endOutputs_) {
        endOutputs_();
    }
    quitPosted_ = true;
    PostQuitMessage(0);
}

void ScriptPlayer::FinishAfterProgramEnded() {
    // Input still queued went to a window that is gone, as the release of a tap on Exit does.
    pending_.clear();
    while (nextCommand_ < script_.commands.size()) {
        const ScriptCommand& command = script_.commands[nextCommand_++];
        if (IsInputOp(command.op) || IsWaitOp(command.op)) {
            throw ScriptStop{1, script_.fileName + ":" + std::to_string(command.line) +
                                    ": the program has ended"};
        }
        RunCommandNow(script_, command, world_, true);
    }
    if (endOutputs_) {
        endOutputs_();
    }
}
