#include "platform/headless/script_player.h"

#include <optional>
#include <utility>

#include "platform/headless/script_checks.h"
#include "platform/queue.h"

namespace {

// A program that keeps waiting after it was told to quit would spin for ever: stop it.
constexpr std::uint64_t kWaitsAllowedAfterQuit = 1'000'000;

}  // namespace

ScriptPlayer::ScriptPlayer(Script toPlay, const ScriptWorld& reach, std::function<void()> atEnd)
    : feeder_(std::move(toPlay)), world_(reach), endOutputs_(std::move(atEnd)) {}

void ScriptPlayer::SleepFor(std::uint32_t ms) {
    ScriptInput input;
    while (feeder_.NextInputOfSleep(LogicalNow() + ms, &input)) {
        PostInputAt(input.time, MainWindow(), input.message, input.wParam, input.lParam);
    }
}

void ScriptPlayer::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    if (quitPosted_) {
        if (++waitsAfterQuit_ > kWaitsAllowedAfterQuit) {
            throw ScriptStop{
                1, feeder_.Played().fileName + ": the program did not end after the script"};
        }
        return;
    }
    for (;;) {
        const FeedStep step = feeder_.Next(LogicalNow(), hasDeadline, deadline);
        switch (step.kind) {
            case FeedStep::Kind::Deliver:
                PostInputAt(step.input.time, MainWindow(), step.input.message, step.input.wParam,
                            step.input.lParam);
                return;
            case FeedStep::Kind::AdvanceTo:
                AdvanceClockTo(step.clockTo);
                return;
            case FeedStep::Kind::Command:
                RunCommandNow(feeder_.Played(), step.command, world_, false);
                break;
            case FeedStep::Kind::Limit:
                break;  // the runner plays its script to the end: it sets no limit
            case FeedStep::Kind::Failed:
                throw ScriptStop{2, step.error};
            case FeedStep::Kind::Finished:
                if (endOutputs_) {
                    endOutputs_();
                }
                quitPosted_ = true;
                PostQuitMessage(0);
                return;
        }
    }
}

void ScriptPlayer::FinishAfterProgramEnded() {
    // Input still queued went to a window that is gone, as the release of a tap on Exit does.
    while (const std::optional<ScriptCommand> command = feeder_.TakeUnread()) {
        if (IsInputOp(command->op) || IsWaitOp(command->op)) {
            throw ScriptStop{1, feeder_.Played().fileName + ":" + std::to_string(command->line) +
                                    ": the program has ended"};
        }
        RunCommandNow(feeder_.Played(), *command, world_, true);
    }
    if (endOutputs_) {
        endOutputs_();
    }
}
