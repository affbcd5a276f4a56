// Play on level 3 at its fastest (enemies stepping every 3 ms, five of them) that goes on for
// as long as a benchmark likes: the player stays at the start, shut in by two bricks and a
// pillar, so no enemy ever reaches it, and the panel's clock is set back before it runs out.
// The same board is in level3_ten_minutes.scn.
#pragma once

#include <cstdint>

// A fresh game on the enclosed board, level 3, started and past its start pause.
void StartLevel3Play();

struct PlayedSpan {
    std::uint64_t messages = 0;  // handed to the window procedure
    std::uint64_t drawings = 0;  // drawing calls into the window
};

// Plays ms more of logical time, the panel's clock set back first.
PlayedSpan PlayLevel3For(std::uint64_t ms);
