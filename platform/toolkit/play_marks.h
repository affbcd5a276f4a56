// Where, in game time, the game lost a life, and where its play began and ended, as the practice
// tools see it: they look at the game each time it waits or pauses (GameLifeSigns, the screen of
// the control pad in GameTapRegions), so a life lost is marked at the moment the handler that
// took it began (the tick of the contact, the blast, the time running out).
//
// Promises:
// - A life lost is marked once: when the lives left fall, or, at a game over (the lives are
//   then set back), when the game's dying flag is set.
// - Put back to an earlier moment (a rewind), the marks after it are forgotten unless the game
//   is known to play the same again (a replay), and what the game is then is no news.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class PlayMarks {
 public:
    // Starts from the game as it is now: nothing of it is news.
    PlayMarks();

    // Looks at the game at logical time `now`; `began` is when the handler running now began
    // (`now` at a wait).
    void Look(std::uint64_t now, std::uint64_t began);

    // The game was put back to `time`: the marks after it go, unless `sameAfter` (a replay
    // plays what came after the same again), and the game as it is now is what Look compares
    // with.
    void PutBack(std::uint64_t time, bool sameAfter);

    // Where a life was lost, oldest first.
    const std::vector<std::uint64_t>& LivesLost() const { return livesLost_; }
    // The moment of the nth life lost (1: the last) before `time`; none when there are fewer.
    std::optional<std::uint64_t> LifeLostBefore(std::uint64_t time, int nth) const;

    // Whether the game shows its play screen (the control pad) now.
    static bool InPlay();
    // `time` when the game was in play then; else the moment play began again after it (the
    // end of the start pause), when it did.
    std::optional<std::uint64_t> InPlayFrom(std::uint64_t time) const;

 private:
    void Baseline();

    std::vector<std::uint64_t> livesLost_;
    std::vector<std::pair<std::uint64_t, bool>> play_;  // from each time on: in play or not
    int lives_ = 0;
    bool dying_ = false;
    bool inPlay_ = false;
};
