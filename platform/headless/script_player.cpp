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

ScriptPlayer::ScriptPlayer(const Script& toPlay, const ScriptWorld& reach,
                           std::function<void()> atEnd)
    : script(toPlay), world(reach), endOutputs(std::move(atEnd)) {}

void ScriptPlayer::SleepFor(std::uint32_t ms) {
    AdvanceClockTo(LogicalNow() + ms);
}

void ScriptPlayer::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    if (quitPosted) {
        if (++waitsAfterQuit > kWaitsAllowedAfterQuit) {
            throw ScriptStop{1, script.fileName + ": the program did not end after the script"};
        }
        return;
    }
    if (!pending.empty()) {
        const PendingInput input = pending.front();
        pending.pop_front();
        PostInput(MainWindow(), input.message, input.wParam, input.lParam);
        return;
    }
    if (waiting) {
        const std::uint64_t now = LogicalNow();
        if (hasDeadline && deadline <= target) {
            AdvanceClockTo(std::max(deadline, now));
            return;
        }
        AdvanceClockTo(std::max(target, now));
        waiting = false;
    }
    RunCommandsUntilWait();
}

void ScriptPlayer::Queue(const ScriptCommand& command) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(command.x), static_cast<WORD>(command.y));
    switch (command.op) {
        case ScriptOp::Press:
        case ScriptOp::Tap:
            lastPressX = static_cast<WORD>(command.x);
            lastPressY = static_cast<WORD>(command.y);
            pending.push_back({WM_LBUTTONDOWN, MK_LBUTTON, at});
            if (command.op == ScriptOp::Tap) {
                pending.push_back({WM_LBUTTONUP, 0, at});
            }
            break;
        case ScriptOp::Release:
            pending.push_back({WM_LBUTTONUP, 0, MAKELPARAM(lastPressX, lastPressY)});
            break;
        case ScriptOp::KeyDown:
            pending.push_back({WM_KEYDOWN, command.key, 0});
            break;
        case ScriptOp::KeyUp:
            pending.push_back({WM_KEYUP, command.key, 0});
            break;
        default:
            break;
    }
}

void ScriptPlayer::RunCommandsUntilWait() {
    while (nextCommand < script.commands.size()) {
        const ScriptCommand& command = script.commands[nextCommand++];
        if (IsInputOp(command.op)) {
            Queue(command);
        } else if (IsWaitOp(command.op)) {
            const std::uint64_t now = LogicalNow();
            if (command.op == ScriptOp::Wait &&
                command.number > kLatestTime - std::min(now, kLatestTime)) {
                throw ScriptStop{2, script.fileName + ":" + std::to_string(command.line) +
                                        ": wait: the clock would pass " +
                                        std::to_string(kLatestTime) + " ms"};
            }
            target = command.op == ScriptOp::Wait ? now + command.number
                                                  : std::max<std::uint64_t>(command.number, now);
            waiting = true;
            return;
        } else {
            RunCommandNow(script, command, world, false);
        }
    }
    if (!finalWaitDone) {
        finalWaitDone = true;
        target = LogicalNow();
        waiting = true;
        return;
    }
    if (endOutputs) {
        endOutputs();
    }
    quitPosted = true;
    PostQuitMessage(0);
}

void ScriptPlayer::FinishAfterProgramEnded() {
    // Input still queued went to a window that is gone, as the release of a tap on Exit does.
    pending.clear();
    while (nextCommand < script.commands.size()) {
        const ScriptCommand& command = script.commands[nextCommand++];
        if (IsInputOp(command.op) || IsWaitOp(command.op)) {
            throw ScriptStop{1, script.fileName + ":" + std::to_string(command.line) +
                                    ": the program has ended"};
        }
        RunCommandNow(script, command, world, true);
    }
    if (endOutputs) {
        endOutputs();
    }
}
