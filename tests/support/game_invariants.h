// What must hold of the game's record between any two messages, however it is played:
//
// - The player's corner is even, x in -2..200 (one corner slide at the left edge leaves it at
//   -2 until the next step) and y in 0..240. A live enemy (x not 1000) is even and on the board
//   (x 0..200, y 0..240); a lying bomb is on a tile.
// - The nonzero entries of placements are distinct tile numbers 1..143; the bricks (entries
//   0..29) are never on a pillar.
// - lives is 1..3 (a lost last life gives 3 back before the next message); screenState is one
//   of its five values; every flag (keyGate, onTitle, titleDrawn, moveFresh, bombReady,
//   fuseBlink, doorRevealed, playerDying, gameOver, timeOver, the enemies' axes, senses and
//   turn modes) is 0 or 1; enemyTurnMode[3] is 0 and [4] is 1.
// - The rotating timer ids move together: fuse from 300, enemy 700 above it, turn 1000 above
//   that, so none equals another or a fixed id; level is 1..3; enemyInterval is 11 or, after
//   a completed level (so on level 1 only on its continue prompt), 3..9; enemyPhase is 1..3 and
//   turnIndex 0..2 between messages.
// - The collision grid agrees with the board: every pillar tile solid, every brick tile
//   (entries 0..29 but the door's) solid, a burning bomb's tile solid, every other tile free
//   except the door's and the last bomb's, which may be either; each tile is solid or free as a
//   whole; nothing outside the board is ever solid.
#pragma once

#include <string>

// An empty string, or what is wrong.
std::string CheckGameInvariants();
