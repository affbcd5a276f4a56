#include "platform/toolkit/clock_pacing.h"

#include <algorithm>

ClockPacer::ClockPacer(RealClock& real) : real_(real), start_(real.NowMs()) {}

std::uint64_t ClockPacer::Reached() {
    std::uint64_t realNow = paused_ ? pausedAt_ : real_.NowMs();
    std::uint64_t elapsed = realNow - start_;
    return elapsed > offset_ ? elapsed - offset_ : 0;
}

void ClockPacer::Pause() {
    if (!paused_) {
        pausedAt_ = real_.NowMs();
        paused_ = true;
    }
}

void ClockPacer::Resume() {
    if (paused_) {
        offset_ += real_.NowMs() - pausedAt_;
        paused_ = false;
    }
}

void ClockPacer::DropStall(std::uint64_t wake) {
    std::uint64_t reached = Reached();
    if (reached > wake + kMaxLagMs) {
        offset_ += reached - wake - kMaxLagMs;
    }
}

void ClockPacer::Resync(std::uint64_t now) {
    std::uint64_t reached = Reached();
    if (reached > now) {
        offset_ += reached - now;
    }
}

std::optional<std::uint64_t> ClockPacer::WaitUntil(std::uint64_t target) {
    std::uint64_t reached = Reached();
    if (reached >= target) {
        return 0;
    }
    if (paused_) {
        return std::nullopt;
    }
    return target - reached;
}

WaitDecision DecideWait(std::uint64_t now, bool hasDeadline, std::uint64_t deadline,
                        bool inputWaiting, ClockPacer& pacer) {
    if (hasDeadline) {
        pacer.DropStall(std::max(now, deadline));
    }
    std::uint64_t reached = std::max(now, pacer.Reached());
    WaitDecision d;
    if (hasDeadline && reached >= deadline) {
        d.kind = WaitDecision::Kind::ReachDeadline;
        d.clockTo = std::max(now, deadline);
        return d;
    }
    if (inputWaiting) {
        d.kind = WaitDecision::Kind::Deliver;
        d.clockTo = reached;
        return d;
    }
    d.kind = WaitDecision::Kind::Wait;
    if (hasDeadline && !pacer.Paused()) {
        d.waitMs = deadline - reached;
    }
    return d;
}
