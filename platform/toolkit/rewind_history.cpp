#include "platform/toolkit/rewind_history.h"

#include <algorithm>

RewindHistory::~RewindHistory() {
    for (const Kept& kept : keyframes_) {
        codec_.Drop(kept.packed);
    }
}

bool RewindHistory::KeyframeDue(std::uint64_t now) const {
    auto after = std::upper_bound(keyframes_.begin(), keyframes_.end(), now,
                                  [](std::uint64_t t, const Kept& k) { return t < k.loop.clock; });
    return after == keyframes_.begin() || now >= std::prev(after)->loop.clock + kKeyframeEveryMs;
}

void RewindHistory::Keep(const KeyframeLoop& loop, const MachineImage& image) {
    auto after = std::upper_bound(keyframes_.begin(), keyframes_.end(), loop.clock,
                                  [](std::uint64_t t, const Kept& k) { return t < k.loop.clock; });
    Kept& kept = *keyframes_.emplace(after);
    kept.loop = loop;
    codec_.Pack(image, &kept.packed);
    packedBytes_ += kept.packed.size();
    // The oldest go once a newer one is old enough to stand in for them (the first stays when
    // it is to be kept).
    const std::size_t oldest = keepsFirst_ ? 1 : 0;
    const std::uint64_t newest = keyframes_.back().loop.clock;
    while (keyframes_.size() > oldest + 1 &&
           keyframes_[oldest + 1].loop.clock + kKeptHistoryMs <= newest) {
        packedBytes_ -= keyframes_[oldest].packed.size();
        codec_.Drop(keyframes_[oldest].packed);
        keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    const std::size_t firstNeeded = keyframes_.front().loop.inputs;
    while (firstInput_ < firstNeeded && !inputs_.empty()) {
        inputs_.pop_front();
        ++firstInput_;
    }
}

const RewindHistory::Kept& RewindHistory::KeyframeFor(std::uint64_t target) const {
    // Finds the first keyframe later than the target and steps back one, which needs them sorted
    // by clock. With keyframes at 0, 4000 and 8000, both 4000 and 7999 give the one at 4000.
    auto after = std::upper_bound(keyframes_.begin(), keyframes_.end(), target,
                                  [](std::uint64_t t, const Kept& k) { return t < k.loop.clock; });
    return after == keyframes_.begin() ? keyframes_.front() : *std::prev(after);
}

std::optional<std::uint64_t> RewindHistory::StartOf(std::uint64_t target) const {
    if (keyframes_.empty()) {
        return std::nullopt;
    }
    return KeyframeFor(target).loop.clock;
}

bool RewindHistory::GoBack(std::uint64_t target, Start* start) const {
    if (keyframes_.empty()) {
        return false;
    }
    const Kept& from = KeyframeFor(target);
    if (!codec_.Unpack(from.packed, &start->image)) {
        return false;
    }
    start->loop = from.loop;
    const std::size_t kept = KeptBefore(from.loop.inputs);
    start->inputs.assign(inputs_.begin() + static_cast<std::ptrdiff_t>(kept), inputs_.end());
    return true;
}

void RewindHistory::ForgetInputsFrom(std::size_t inputs) {
    inputs_.resize(KeptBefore(inputs));
}

std::size_t RewindHistory::KeptBefore(std::size_t inputs) const {
    // Held within the deque at both ends: with 20 inputs kept from number 100 on, 90 gives 0, 110
    // gives 10 and 130 gives 20.
    return std::min(std::max(inputs, firstInput_) - firstInput_, inputs_.size());
}

void RewindHistory::ForgetKeyframesAfter(std::uint64_t clock, std::size_t inputs) {
    while (keyframes_.size() > 1 &&
           (keyframes_.back().loop.clock > clock || keyframes_.back().loop.inputs > inputs)) {
        packedBytes_ -= keyframes_.back().packed.size();
        codec_.Drop(keyframes_.back().packed);
        keyframes_.pop_back();
    }
}

void RewindHistory::TakeBranch(std::size_t common, std::uint64_t until,
                               const std::vector<ScriptInput>& after, const KeyframeLoop& loop,
                               const MachineImage& image) {
    std::erase_if(keyframes_, [&](const Kept& k) {
        const bool passed =
            k.loop.inputs < common || (k.loop.inputs == common && k.loop.clock < until);
        if (passed && k.loop.clock <= loop.clock) {
            return false;
        }
        packedBytes_ -= k.packed.size();
        codec_.Drop(k.packed);
        return true;
    });
    if (keyframes_.empty() || common < firstInput_) {
        inputs_.clear();  // nothing kept reaches back to where the branches part
        firstInput_ = loop.inputs;
    } else {
        ForgetInputsFrom(common);
        inputs_.insert(inputs_.end(), after.begin(), after.end());
    }
    if (keyframes_.empty() || keyframes_.back().loop.clock < loop.clock) {
        Keep(loop, image);
    }
}

std::optional<std::uint64_t> RewindHistory::OldestClock() const {
    if (keyframes_.empty()) {
        return std::nullopt;
    }
    return keyframes_.front().loop.clock;
}

std::size_t RewindHistory::Bytes() const {
    return packedBytes_ + keyframes_.size() * sizeof(Kept) + inputs_.size() * sizeof(ScriptInput);
}
