#include "platform/toolkit/clock_pacing.h"

#include <algorithm>

ClockPacer::ClockPacer(RealClock& real) : real_(real), start_(real.NowMs()) {}

std::uint64_t ClockPacer::Reached() {
    const std::uint64_t realNow = Paused() ? pausedAt_ : real_.NowMs();
    const auto elapsed = static_cast<std::int64_t>(realNow - start_);
    return elapsed > offset_ ? static_cast<std::uint64_t>(elapsed - offset_) : 0;
}

void ClockPacer::Pause(PauseReason reason) {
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
        offset_ += static_cast<std::int64_t>(real_.NowMs() - pausedAt_);
    }
}

void ClockPacer::StepTo(std::uint64_t logical) {
    const std::uint64_t reached = Reached();
    if (Paused() && logical > reached) {
        offset_ -= static_cast<std::int64_t>(logical - reached);
    }
}

void ClockPacer::DropStall(std::uint64_t wake) {
    std::uint64_t reached = Reached();
    if (reached > wake + kMaxLagMs) {
        offset_ += static_cast<std::int64_t>(reached - wake - kMaxLagMs);
    }
}

void ClockPacer::Resync(std::uint64_t now) {
    std::uint64_t reached = Reached();
    if (reached > now) {
        offset_ += static_cast<std::int64_t>(reached - now);
    }
}

std::optional<std::uint64_t> ClockPacer::WaitUntil(std::uint64_t target) {
    std::uint64_t reached = Reached();
    if (reached >= target) {
        return 0;
    }
    if (Paused()) {
        return std::nullopt;
    }
    return target - reached;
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
    if (hasDeadline && !pacer.Paused()) {
        d.waitMs = deadline - reached;
    }
    return d;
}
