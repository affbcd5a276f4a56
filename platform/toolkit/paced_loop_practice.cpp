// The practice tools of the paced loop: pause, steps, slow motion, rewinds and the jumps back
// to a life lost, seeking a replay, and the readout of them.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/backend.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/window.h"

void PacedLoop::EnablePractice(KeyframeCodec& codec) {
    disableAsked_ = false;
    if (history_) {
        return;
    }
    codec_ = &codec;
    // A replay can be sought anywhere: its first keyframe stays, to play on from.
    history_ = std::make_unique<RewindHistory>(codec, inputsDelivered_, replay_ != nullptr);
    marks_.emplace();
    branch_.clear();
    branchBase_ = inputsDelivered_;
    // A step to the next change compares pictures: room for two, made once.
    stepPicture_.resize(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    scratchPicture_.resize(stepPicture_.size());
    Linger();
    events_.OverlayChanged();
}

void PacedLoop::DisablePractice() {
    if (replay_ || !history_) {
        return;  // a replay keeps its tools
    }
    if (unpacking_ || catchUp_) {
        disableAsked_ = true;  // once the keyframe is in, or the moment gone back to reached
        return;
    }
    DropPoints();
    history_.reset();
    marks_.reset();
    branch_.clear();
    stepPicture_ = {};
    scratchPicture_ = {};
    stepsAsked_ = 0;
    stepUnderWay_ = false;
    backAskedMs_ = 0;
    livesBackAsked_ = 0;
    seekAsked_.reset();
    keepPointAsked_ = -1;
    goToPointAsked_ = -1;
    pacer_.SetSlowdown(1);
    if (pacer_.PausedFor(PauseReason::Player)) {
        pacer_.Resume(PauseReason::Player);
    }
    events_.OverlayChanged();
}

void PacedLoop::Linger() {
    readoutUntil_ = real_.NowMs() + kReadoutLingerMs;
}

void PacedLoop::ShowReadoutAWhile() {
    if (history_) {
        Linger();
        events_.OverlayChanged();
    }
}

bool PacedLoop::PressInReplay(int x, int y) {
    if (!replay_ || !history_) {
        return false;
    }
    const std::optional<PracticeReadout> readout = Readout();
    const std::optional<std::uint64_t> at = readout ? TimelineTimeAt(*readout, x, y) : std::nullopt;
    if (at) {
        SeekTo(*at);
    } else {
        ShowReadoutAWhile();
    }
    return true;
}

void PacedLoop::TogglePause() {
    if (!history_) {
        return;
    }
    if (pacer_.PausedFor(PauseReason::Player)) {
        pacer_.Resume(PauseReason::Player);
        stepsAsked_ = 0;
        stepUnderWay_ = false;
    } else {
        pacer_.Pause(PauseReason::Player);
    }
    Linger();
    events_.OverlayChanged();
}

void PacedLoop::Step(bool toTheNextChange) {
    if (!history_) {
        return;
    }
    if (!pacer_.PausedFor(PauseReason::Player)) {
        TogglePause();
        return;
    }
    stepToChange_ = toTheNextChange;
    ++stepsAsked_;
    Linger();
    TakeStep();
}

void PacedLoop::CycleSlowMotion() {
    if (!history_) {
        return;
    }
    const auto now = std::find(std::begin(kSlowdowns), std::end(kSlowdowns), pacer_.Slowdown());
    const auto next = now == std::end(kSlowdowns) || std::next(now) == std::end(kSlowdowns)
                          ? std::begin(kSlowdowns)
                          : std::next(now);
    pacer_.SetSlowdown(*next);
    Linger();
    events_.OverlayChanged();
}

bool PacedLoop::JumpAsked() const {
    return backAskedMs_ > 0 || livesBackAsked_ > 0 || seekAsked_ || keepPointAsked_ >= 0 ||
           goToPointAsked_ >= 0;
}

void PacedLoop::Rewind(std::uint64_t ms) {
    if (!history_) {
        return;
    }
    if (!JumpAsked()) {
        askedInPlay_ = PlayMarks::InPlay();
    }
    backAskedMs_ += ms;
    Linger();
}

void PacedLoop::BackToLifeLost() {
    if (!history_) {
        return;
    }
    if (!JumpAsked()) {
        askedInPlay_ = PlayMarks::InPlay();
    }
    ++livesBackAsked_;
    Linger();
}

void PacedLoop::SeekTo(std::uint64_t target) {
    if (history_ && replayEnd_) {
        seekAsked_ = std::min(target, *replayEnd_);
        Linger();
    }
}

void PacedLoop::SeekBy(std::int64_t ms) {
    const auto from = static_cast<std::int64_t>(seekAsked_.value_or(LogicalNow()));
    SeekTo(static_cast<std::uint64_t>(std::max<std::int64_t>(0, from + ms)));
}

void PacedLoop::Use(PracticeTool tool, int slot) {
    switch (tool) {
        case PracticeTool::Pause:
            TogglePause();
            break;
        case PracticeTool::Step:
            Step(true);
            break;
        case PracticeTool::Rewind:
            Rewind(kRewindMs);
            break;
        case PracticeTool::StepToDue:
            Step(false);
            break;
        case PracticeTool::RewindShort:
            Rewind(kShortRewindMs);
            break;
        case PracticeTool::BackToLifeLost:
            BackToLifeLost();
            break;
        case PracticeTool::SlowMotion:
            CycleSlowMotion();
            break;
        case PracticeTool::SavePoint:
            SavePoint(slot);
            break;
        case PracticeTool::GoToPoint:
            GoToPoint(slot);
            break;
    }
}

void PacedLoop::TakeStep() {
    if (!pacer_.PausedFor(PauseReason::Player)) {
        stepsAsked_ = 0;
        stepUnderWay_ = false;
        return;
    }
    if (nextDue_ && pacer_.Reached() >= *nextDue_) {
        return;  // the step under way has not come to its instant yet
    }
    if (stepUnderWay_) {
        // At an instant: the step ends here, or, to the next change, goes on past a picture
        // that is what it was.
        if (stepToChange_ && nextDue_ && *nextDue_ <= stepFrom_ + kLongestStepMs &&
            !PictureChangedSinceStep()) {
            pacer_.StepTo(*nextDue_);
            return;
        }
        stepUnderWay_ = false;
        Linger();
        events_.OverlayChanged();
    }
    if (stepsAsked_ == 0) {
        return;
    }
    if (!nextDue_) {
        stepsAsked_ = 0;  // nothing falls due: the game waits for the player
        return;
    }
    --stepsAsked_;
    stepUnderWay_ = true;
    stepFrom_ = LogicalNow();
    if (stepToChange_) {
        stepChanges_ = ScreenChanges();
        ComposeScreen(stepPicture_.data());
    }
    pacer_.StepTo(*nextDue_);
}

bool PacedLoop::PictureChangedSinceStep() {
    if (ScreenChanges() == stepChanges_) {
        return false;
    }
    stepChanges_ = ScreenChanges();  // drawn: the same pixels again need no second look
    return std::memcmp(ScreenPicture(scratchPicture_.data()), stepPicture_.data(),
                       stepPicture_.size() * sizeof(std::uint32_t)) != 0;
}

void PacedLoop::LookAtGame(bool waiting) {
    // A handler takes no game time, so the one sleeping now began where its first pause did.
    if (!waiting && !inHandlerSleeps_) {
        inHandlerSleeps_ = true;
        handlerBegan_ = LogicalNow();
    }
    const std::uint64_t began = inHandlerSleeps_ ? handlerBegan_ : LogicalNow();
    if (waiting) {
        inHandlerSleeps_ = false;
    }
    if (marks_) {
        marks_->Look(LogicalNow(), began);
    }
}

KeyframeLoop PacedLoop::LoopNow() const {
    KeyframeLoop loop;
    loop.clock = LogicalNow();
    loop.inputs = inputsDelivered_;
    loop.lastPress = lastPress_;
    loop.lastStamp = lastStamp_;
    if (replay_) {
        loop.replay = replay_->Where();
    }
    return loop;
}

void PacedLoop::KeepKeyframeIfDue() {
    if (history_->KeyframeDue(LogicalNow())) {
        CaptureMachine(&scratch_);
        history_->Keep(LoopNow(), scratch_);
    }
}

bool PacedLoop::PracticeAtRest() {
    if (goToPointAsked_ >= 0) {
        backAskedMs_ = 0;
        livesBackAsked_ = 0;
        seekAsked_.reset();
        if (GoToKeptPoint(std::exchange(goToPointAsked_, -1))) {
            return true;
        }
    }
    if (backAskedMs_ > 0 || livesBackAsked_ > 0 || seekAsked_) {
        return StartJump();
    }
    KeepKeyframeIfDue();
    if (keepPointAsked_ >= 0) {
        KeepPoint(std::exchange(keepPointAsked_, -1));
    }
    return false;
}

bool PacedLoop::StartJump() {
    const std::uint64_t now = LogicalNow();
    std::optional<std::uint64_t> target = seekAsked_;
    if (!target) {
        target = now;
        if (livesBackAsked_ > 0) {
            const std::optional<std::uint64_t> lost = marks_->LifeLostBefore(now, livesBackAsked_);
            if (lost) {
                target = *lost > kBeforeLifeLostMs ? *lost - kBeforeLifeLostMs : 0;
            } else if (backAskedMs_ == 0) {
                target.reset();  // no life lost to go back to
            }
        }
        if (target) {
            target = *target > backAskedMs_ ? *target - backAskedMs_ : 0;
            // From play, never back to the title or a menu: on to where play began again.
            if (askedInPlay_) {
                target = marks_->InPlayFrom(*target).value_or(*target);
            }
        }
    }
    backAskedMs_ = 0;
    livesBackAsked_ = 0;
    seekAsked_.reset();
    Linger();
    return target && JumpTo(*target);
}

bool PacedLoop::JumpTo(std::uint64_t target) {
    const std::uint64_t now = LogicalNow();
    const std::optional<std::uint64_t> kept = history_->StartOf(target);
    RewindCatchUp catchUp;
    catchUp.from = now;
    catchUp.target = target;
    if (target > now && (!kept || *kept <= now)) {
        // Forward in a replay, with no keyframe nearer than here: it plays on from here.
        catchUp.feeder = replay_;
        catchUp_.emplace(std::move(catchUp));
        return true;
    }
    RewindHistory::Start start;
    unpacking_ = true;
    const bool unpacked = history_->GoBack(target, &start);
    unpacking_ = false;
    if (disableAsked_) {
        disableAsked_ = false;
        DisablePractice();
        return false;
    }
    if (!unpacked || !RestoreMachine(start.image)) {
        return false;
    }
    PutBack(start.loop);
    catchUp.target = std::max(target, start.loop.clock);
    if (replay_ && start.loop.replay) {
        replay_->GoTo(*start.loop.replay);
        catchUp.feeder = replay_;
    } else {
        catchUp.log.emplace(ScriptOfInputs("rewind", start.inputs));
        ScriptFeeder::Position from;
        from.lastPress = start.loop.lastPress;
        catchUp.log->GoTo(from);
    }
    catchUp_.emplace(std::move(catchUp));
    if (catchUp_->log) {
        catchUp_->feeder = &*catchUp_->log;
    }
    return true;
}

void PacedLoop::PutBack(const KeyframeLoop& loop) {
    history_->ForgetInputsFrom(loop.inputs);
    // The recording keeps the game the player ends with: what follows the moment is recorded
    // again as it is played again.
    if (recorder_ && recorder_->Recording()) {
        recorder_->CutBack(loop.inputs);
    }
    inputsDelivered_ = loop.inputs;
    branch_.resize(std::min(branch_.size(), loop.inputs - std::min(loop.inputs, branchBase_)));
    // A replay plays on as it played: what was marked after the moment stays true.
    marks_->PutBack(loop.clock, replay_ != nullptr);
    inHandlerSleeps_ = false;
    lastPress_ = loop.lastPress;
    lastStamp_ = loop.lastStamp;
}

void PacedLoop::CatchUpWait(bool hasDeadline, std::uint64_t deadline) {
    if (MachineAtRest()) {
        KeepKeyframeIfDue();  // a replay sought far forward can be sought back within it
    }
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
    const std::uint64_t from = catchUp_->from;
    catchUp_.reset();
    const std::uint64_t now = LogicalNow();
    // What came after the moment is played afresh; a replay plays it the same again.
    if (!replay_) {
        history_->ForgetKeyframesAfter(now, inputsDelivered_);
    }
    pacer_.JumpTo(now);
    // What the player did meanwhile comes after the moment gone back to.
    for (Pending& pending : pending_) {
        pending.input.time = std::min(pending.input.time, now);
    }
    Linger();
    events_.Rewound(from, now);
    if (std::exchange(disableAsked_, false)) {
        DisablePractice();
    }
}

std::optional<PracticeReadout> PacedLoop::Readout() const {
    if (!history_) {
        return std::nullopt;
    }
    const bool shown = pacer_.PausedFor(PauseReason::Player) || stepUnderWay_ || catchUp_ ||
                       real_.NowMs() < readoutUntil_;
    if (!shown) {
        return std::nullopt;
    }
    PracticeReadout readout;
    readout.now = LogicalNow();
    readout.start = replayEnd_ ? 0 : history_->OldestClock().value_or(readout.now);
    readout.end = replayEnd_ ? std::max(*replayEnd_, readout.now) : readout.now;
    const auto within = [&readout](std::uint64_t t) {
        return t >= readout.start && t <= readout.end;
    };
    std::copy_if(marks_->LivesLost().begin(), marks_->LivesLost().end(),
                 std::back_inserter(readout.livesLost), within);
    for (const std::optional<Point>& point : points_) {
        if (point && within(point->loop.clock)) {
            readout.points.push_back(point->loop.clock);
        }
    }
    readout.slowdown = pacer_.Slowdown();
    return readout;
}

std::optional<std::uint64_t> PacedLoop::ReadoutGoesInMs() const {
    if (!history_ || pacer_.PausedFor(PauseReason::Player) || stepUnderWay_ || catchUp_) {
        return std::nullopt;
    }
    const std::uint64_t now = real_.NowMs();
    return now < readoutUntil_ ? std::optional(readoutUntil_ - now) : std::nullopt;
}
