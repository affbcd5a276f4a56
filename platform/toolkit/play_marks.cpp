#include "platform/toolkit/play_marks.h"

#include <algorithm>

#include "platform/inspect.h"

PlayMarks::PlayMarks() {
    Baseline();
}

bool PlayMarks::InPlay() {
    const TapRegionTable& regions = GameTapRegions();
    for (int i = 0; i < regions.count; ++i) {
        if (regions.regions[i].pad && regions.regions[i].screen == *regions.screen) {
            return true;
        }
    }
    return false;
}

void PlayMarks::Baseline() {
    const LifeSigns& signs = GameLifeSigns();
    lives_ = *signs.lives;
    dying_ = *signs.playerDying != 0;
    inPlay_ = InPlay();
}

void PlayMarks::Look(std::uint64_t now, std::uint64_t began) {
    const LifeSigns& signs = GameLifeSigns();
    const bool dying = *signs.playerDying != 0;
    if (*signs.lives < lives_ || (dying && !dying_)) {
        const auto at = std::lower_bound(livesLost_.begin(), livesLost_.end(), began);
        if (at == livesLost_.end() || *at != began) {
            livesLost_.insert(at, began);
        }
    }
    lives_ = *signs.lives;
    dying_ = dying;
    const bool inPlay = InPlay();
    if (inPlay != inPlay_) {
        const auto at = std::lower_bound(
            play_.begin(), play_.end(), now,
            [](const std::pair<std::uint64_t, bool>& p, std::uint64_t t) { return p.first < t; });
        if (at == play_.end() || *at != std::pair(now, inPlay)) {
            play_.insert(at, {now, inPlay});
        }
        inPlay_ = inPlay;
    }
}

void PlayMarks::PutBack(std::uint64_t time, bool sameAfter) {
    if (!sameAfter) {
        std::erase_if(livesLost_, [time](std::uint64_t t) { return t > time; });
        std::erase_if(play_,
                      [time](const std::pair<std::uint64_t, bool>& p) { return p.first > time; });
    }
    Baseline();
}

std::optional<std::uint64_t> PlayMarks::LifeLostBefore(std::uint64_t time, int nth) const {
    const auto end = std::lower_bound(livesLost_.begin(), livesLost_.end(), time);
    const auto before = end - livesLost_.begin();
    if (nth < 1 || before < nth) {
        return std::nullopt;
    }
    return *(end - nth);
}

std::optional<std::uint64_t> PlayMarks::InPlayFrom(std::uint64_t time) const {
    // The last change at or before `time` says what the game was then.
    auto after = std::upper_bound(
        play_.begin(), play_.end(), time,
        [](std::uint64_t t, const std::pair<std::uint64_t, bool>& p) { return t < p.first; });
    bool inPlayThen = inPlay_;  // nothing changed since
    if (after != play_.begin()) {
        inPlayThen = std::prev(after)->second;
    } else if (!play_.empty()) {
        inPlayThen = !play_.front().second;
    }
    if (inPlayThen) {
        return time;
    }
    for (; after != play_.end(); ++after) {
        if (after->second) {
            return after->first;
        }
    }
    return std::nullopt;
}
