// Building a board: the pillar lattice, thirty bricks (one hides the door) and the enemies'
// start tiles.
#pragma once

#include <cstdint>

// Empties placements[0..34] and the whole collision grid.
void ClearBoard();
// Fills an empty board: pillars, 40 distinct placements, bricks and enemy start positions.
void GenerateLevel();

// Where GenerateLevel takes its random numbers: the system's Random. Tests point it at a
// scripted sequence to pin down the draw, shift and re-draw rules.
extern std::uint32_t (*gLevelRandom)();
