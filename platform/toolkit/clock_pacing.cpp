#include "platform/toolkit/clock_pacing.h"

#include <algorithm>

ClockPacer::ClockPacer(RealClock& real) : real_(real), realBase_(real.NowMs()) {}

std::uint64_t ClockPacer::RealNow() const {
    return Paused() ? pausedAt_ : real_.NowMs();
}

std::uint64_t ClockPacer::Reached() const {
    const std::uint64_t real = RealNow();
    const std::int64_t reached =
        base_ +
        static_cast<std::int64_t>(
            real > realBase_ ? (real - realBase_) / static_cast<std::uint64_t>(slowdown_) : 0);
    return reached > 0 ? static_cast<std::uint64_t>(reached) : 0;
}

void ClockPacer::Pause(PauseReason reason) {
    // A second reason must not move pausedAt_: Hidden at 1000, Player at 1500 and both lifted by
    // 2000 has to add 1000 to the offset, not 500.
    if (!Paused()) {
        pausedAt_ = real_.NowMs();
    }
    reasons_ |= static_cast<unsigned>(reason);
}

void ClockPacer::Resume(PauseReason reason) {
    if (!PausedFor(reason)) {
        return;
    }
    reasons_ &= ~static_cast<unsigned>(reason);
    if (!Paused()) {
        realBase_ += real_.NowMs() - pausedAt_;
    }
}

void ClockPacer::StepTo(std::uint64_t logical) {
    const std::uint64_t reached = Reached();
    if (Paused() && logical > reached) {
        base_ += static_cast<std::int64_t>(logical - reached);
    }
}

void ClockPacer::SetSlowdown(int slowdown) {
    // Counted afresh from here: what was reached stays reached.
    const std::uint64_t real = RealNow();
    base_ = static_cast<std::int64_t>(Reached());
    realBase_ = real;
    slowdown_ = std::max(slowdown, 1);
}

void ClockPacer::DropStall(std::uint64_t wake) {
    const std::uint64_t reached = Reached();
    if (reached > wake + kMaxLagMs) {
        base_ -= static_cast<std::int64_t>(reached - wake - kMaxLagMs);
    }
}

void ClockPacer::Resync(std::uint64_t now) {
    const std::uint64_t reached = Reached();
    if (reached > now) {
        base_ -= static_cast<std::int64_t>(reached - now);
    }
}

void ClockPacer::JumpTo(std::uint64_t now) {
    base_ += static_cast<std::int64_t>(now) - static_cast<std::int64_t>(Reached());
}

std::optional<std::uint64_t> ClockPacer::WaitUntil(std::uint64_t target) const {
    if (Reached() >= target) {
        return 0;
    }
    if (Paused()) {
        return std::nullopt;
    }
    // The real time at which Reached() gets there.
    const auto logical = static_cast<std::int64_t>(target) - base_;
    const std::uint64_t at =
        realBase_ + static_cast<std::uint64_t>(logical) * static_cast<std::uint64_t>(slowdown_);
    const std::uint64_t now = real_.NowMs();
    return at > now ? at - now : 0;
}

WaitDecision DecideWait(std::uint64_t now, bool hasDeadline, std::uint64_t deadline,
                        std::optional<std::uint64_t> inputMade, ClockPacer& pacer) {
    if (hasDeadline) {
        pacer.DropStall(std::max(now, deadline));
    }
    std::uint64_t reached = std::max(now, pacer.Reached());
    WaitDecision d;
    if (inputMade) {
        const std::uint64_t enters = std::max(now, std::min(*inputMade, reached));
        if (!hasDeadline || enters < deadline) {
            d.kind = WaitDecision::Kind::Deliver;
            d.clockTo = enters;
            return d;
        }
    }
    if (hasDeadline && reached >= deadline) {
        d.kind = WaitDecision::Kind::ReachDeadline;
        d.clockTo = std::max(now, deadline);
        return d;
    }
    d.kind = WaitDecision::Kind::Wait;
    if (hasDeadline) {
        d.waitMs = pacer.WaitUntil(deadline);
    }
    return d;
}
