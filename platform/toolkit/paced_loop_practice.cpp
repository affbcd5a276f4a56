// The practice tools of the paced loop: pause, single step and rewind.
#include <algorithm>

#include "platform/backend.h"
#include "platform/toolkit/paced_loop.h"

// Calling it again while the tools are on keeps the history already gathered, and the codec that
// history was built with. It also takes back a turning off that was put off during an unpacking.
void PacedLoop::EnablePractice(KeyframeCodec& codec) {
    disableAsked_ = false;
    if (!history_) {
        history_ = std::make_unique<RewindHistory>(codec);
    }
}

void PacedLoop::DisablePractice() {
    // StartRewind is inside the history's GoBack at this point, so destroying the history now
    // would pull it from under the running call. StartRewind calls this again once GoBack has
    // returned.
    if (unpacking_) {
        disableAsked_ = true;
        return;
    }
    history_.reset();
    stepsAsked_ = 0;
    rewindsAsked_ = 0;
    if (pacer_.PausedFor(PauseReason::Player)) {
        pacer_.Resume(PauseReason::Player);
        events_.OverlayChanged();
    }
}

void PacedLoop::TogglePause() {
    if (!history_) {
        return;
    }
    if (pacer_.PausedFor(PauseReason::Player)) {
        pacer_.Resume(PauseReason::Player);
        // Steps still waiting belong to the pause that ends here; left counted, they would let the
        // clock on at the next pause.
        stepsAsked_ = 0;
    } else {
        pacer_.Pause(PauseReason::Player);
    }
    events_.OverlayChanged();
}

void PacedLoop::Step() {
    if (!history_) {
        return;
    }
    if (!pacer_.PausedFor(PauseReason::Player)) {
        TogglePause();
        return;
    }
    ++stepsAsked_;
    TakeStep();
}

// Only counts the press. PracticeAtRest acts on it at a wait at rest, where several presses become
// one longer rewind.
void PacedLoop::Rewind() {
    if (history_) {
        ++rewindsAsked_;
    }
}

void PacedLoop::Use(PracticeTool tool) {
    switch (tool) {
        case PracticeTool::Pause:
            TogglePause();
            break;
        case PracticeTool::Step:
            Step();
            break;
        case PracticeTool::Rewind:
            Rewind();
            break;
    }
}

void PacedLoop::TakeStep() {
    if (stepsAsked_ == 0 || !pacer_.PausedFor(PauseReason::Player)) {
        return;
    }
    if (!nextDue_) {
        // Dropped, not saved up: otherwise the presses would all act later, once a timer is set.
        stepsAsked_ = 0;  // nothing falls due: the game waits for the player
        return;
    }
    if (pacer_.Reached() >= *nextDue_) {
        // The step stays counted, so that a later call can take it once a new due instant is set.
        return;  // the step before is under way
    }
    --stepsAsked_;
    pacer_.StepTo(*nextDue_);
}

// Needs the tools to be on, since the history is used unchecked. A rewind goes first: no keyframe
// is taken of a moment about to be left.
bool PacedLoop::PracticeAtRest() {
    if (rewindsAsked_ > 0) {
        return StartRewind();
    }
    const std::uint64_t now = LogicalNow();
    if (history_->KeyframeDue(now)) {
        CaptureMachine(&scratch_);
        KeyframeLoop loop;
        loop.clock = now;
        loop.inputs = history_->InputCount();
        loop.lastPress = lastPress_;
        loop.lastStamp = lastStamp_;
        if (replay_) {
            loop.replay = replay_->Where();
        }
        history_->Keep(loop, scratch_);
    }
    return false;
}

bool PacedLoop::StartRewind() {
    const std::uint64_t back = kRewindMs * static_cast<std::uint64_t>(rewindsAsked_);
    rewindsAsked_ = 0;
    const std::uint64_t now = LogicalNow();
    RewindHistory::Start start;
    unpacking_ = true;
    // The times are unsigned, so a rewind past the start stops at 0 instead of wrapping. Two
    // presses at 12000 aim at 2000; one press at 3000 aims at 0.
    const bool unpacked = history_->GoBack(now > back ? now - back : 0, &start);
    unpacking_ = false;
    if (disableAsked_) {
        disableAsked_ = false;
        DisablePractice();
        return false;
    }
    if (!unpacked || !RestoreMachine(start.image)) {
        return false;
    }
    // The inputs to play again are already copied into start.inputs, so forgetting them here loses
    // none, and they are not counted twice when they enter again.
    history_->ForgetInputsFrom(start.loop.inputs);
    // The recording keeps the game the player ends with: what follows the keyframe is
    // recorded again as it is played again.
    if (recorder_ && recorder_->Recording()) {
        recorder_->CutBack(start.loop.inputs);
    }
    lastPress_ = start.loop.lastPress;
    lastStamp_ = start.loop.lastStamp;
    RewindCatchUp& catchUp = catchUp_.emplace();
    catchUp.from = now;
    // When even the oldest keyframe is later than the moment asked for, the rewind ends at that
    // keyframe: asked for 5000 with the oldest at 7000, the target is 7000.
    catchUp.target = std::max(now > back ? now - back : 0, start.loop.clock);
    if (replay_ && start.loop.replay) {
        replay_->GoTo(*start.loop.replay);
        catchUp.feeder = replay_;
    } else {
        catchUp.log.emplace(ScriptOfInputs("rewind", start.inputs));
        ScriptFeeder::Position from;
        from.lastPress = start.loop.lastPress;
        catchUp.log->GoTo(from);
        // Points into catchUp_ itself, so the catch-up must stay in place until it is reset.
        catchUp.feeder = &*catchUp.log;
    }
    return true;
}

// Does one thing per call, an input or a move of the clock, then returns so that the game can act
// on it before waiting again.
void PacedLoop::CatchUpWait(bool hasDeadline, std::uint64_t deadline) {
    RewindCatchUp& catchUp = *catchUp_;
    while (!catchUp.feederOver) {
        const FeedStep step =
            catchUp.feeder->Next(LogicalNow(), hasDeadline, deadline, catchUp.target);
        switch (step.kind) {
            case FeedStep::Kind::Deliver:
                Deliver(step.input);
                return;
            case FeedStep::Kind::AdvanceTo:
                AdvanceClockTo(step.clockTo);
                return;
            case FeedStep::Kind::Command:
                break;  // a replay holds none
            case FeedStep::Kind::Limit:
                AdvanceClockTo(catchUp.target);
                // EndCatchUp destroys what catchUp refers to, so nothing may use it after this
                // call.
                EndCatchUp();
                return;
            case FeedStep::Kind::Failed:
            case FeedStep::Kind::Finished:
                catchUp.feederOver = true;
                break;
        }
    }
    // Every input is in again: the timers carry the game on to the moment.
    if (hasDeadline && deadline <= catchUp.target) {
        // A timer due exactly at the target still fires: with a target of 7000, a deadline of 7000
        // is taken here, while one of 7200 ends the catch-up at 7000.
        AdvanceClockTo(deadline);
        return;
    }
    AdvanceClockTo(catchUp.target);
    EndCatchUp();
}

void PacedLoop::CatchUpSleep(std::uint64_t end) {
    ScriptInput input;
    while (catchUp_->feeder->NextInputOfSleep(end, &input)) {
        Deliver(input);
    }
}

void PacedLoop::EndCatchUp() {
    // Copied first, as the reset destroys it.
    const std::uint64_t from = catchUp_->from;
    catchUp_.reset();
    const std::uint64_t now = LogicalNow();
    history_->ForgetKeyframesAfter(now, history_->InputCount());
    pacer_.Resync(now);
    // What the player did meanwhile comes after the moment gone back to.
    for (Pending& pending : pending_) {
        // Stamps from before the rewind may lie ahead of the clock now: one of 12300 becomes 7000
        // when the game is back at 7000.
        pending.input.time = std::min(pending.input.time, now);
    }
    events_.Rewound(from, now);
}
