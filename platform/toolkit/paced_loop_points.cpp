// Practice points: a moment kept whole to come back to. Coming back cuts the recording back to
// it, as a rewind does, or, when the point lies on a branch of the game a rewind has since cut
// away, writes that branch's inputs after the part both share: the recording is always that of
// the game that led to the picture shown.
#include <algorithm>

#include "platform/backend.h"
#include "platform/toolkit/paced_loop.h"

namespace {

bool SameInput(const ScriptInput& a, const ScriptInput& b) {
    return a.time == b.time && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam;
}

}  // namespace

void PacedLoop::SavePoint(int slot) {
    if (history_ && slot >= 0 && slot < kPracticePoints) {
        keepPointAsked_ = slot;
        Linger();
    }
}

void PacedLoop::GoToPoint(int slot) {
    if (history_ && slot >= 0 && slot < kPracticePoints && points_[slot]) {
        goToPointAsked_ = slot;
        Linger();
    }
}

void PacedLoop::KeepPoint(int slot) {
    std::optional<Point>& point = points_[slot];
    if (point) {
        codec_->Drop(point->packed);
    }
    CaptureMachine(&scratch_);
    point.emplace();
    point->loop = LoopNow();
    codec_->Pack(scratch_, &point->packed);
    point->branch = branch_;
    point->marks = *marks_;
    events_.OverlayChanged();
}

bool PacedLoop::GoToKeptPoint(int slot) {
    const Point& point = *points_[slot];
    const std::uint64_t from = LogicalNow();
    unpacking_ = true;
    const bool unpacked = codec_->Unpack(point.packed, &scratch_);
    unpacking_ = false;
    if (disableAsked_) {
        disableAsked_ = false;
        DisablePractice();
        return false;
    }
    if (!unpacked || !RestoreMachine(scratch_)) {
        return false;
    }
    if (replay_) {
        // A replay has one branch: going to a point is going to its moment.
        marks_->PutBack(point.loop.clock, true);
        if (point.loop.replay) {
            replay_->GoTo(*point.loop.replay);
        }
    } else {
        // The inputs both branches share, then the point's own.
        const auto parted = std::mismatch(branch_.begin(), branch_.end(), point.branch.begin(),
                                          point.branch.end(), SameInput);
        const auto common = static_cast<std::size_t>(parted.second - point.branch.begin());
        const std::vector<ScriptInput> after(parted.second, point.branch.end());
        const std::uint64_t until = after.empty() ? point.loop.clock + 1 : after.front().time;
        history_->TakeBranch(branchBase_ + common, until, after, point.loop, scratch_);
        if (recorder_ && recorder_->Recording() && recorder_->CutBack(branchBase_ + common)) {
            for (const ScriptInput& input : after) {
                recorder_->Record(input.time, input.message, input.wParam, input.lParam);
            }
        }
        branch_ = point.branch;
        marks_.emplace(point.marks);
        marks_->PutBack(point.loop.clock, false);
    }
    inputsDelivered_ = point.loop.inputs;
    inHandlerSleeps_ = false;
    lastPress_ = point.loop.lastPress;
    lastStamp_ = point.loop.lastStamp;
    const std::uint64_t now = LogicalNow();
    pacer_.JumpTo(now);
    for (Pending& pending : pending_) {
        pending.input.time = std::min(pending.input.time, now);
    }
    Linger();
    events_.Rewound(from, now);
    return true;
}

std::size_t PacedLoop::PracticeBytes() const {
    std::size_t bytes = history_ ? history_->Bytes() : 0;
    bytes += branch_.capacity() * sizeof(ScriptInput);
    for (const std::optional<Point>& point : points_) {
        if (point) {
            bytes += point->packed.capacity() + point->branch.capacity() * sizeof(ScriptInput);
        }
    }
    return bytes;
}

void PacedLoop::DropPoints() {
    for (std::optional<Point>& point : points_) {
        if (point) {
            codec_->Drop(point->packed);
            point.reset();
        }
    }
}
