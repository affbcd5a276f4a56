// Building a board: the pillar lattice, thirty bricks (one hides the door) and the enemies'
// start tiles.
#pragma once

void ClearBoard();
void GenerateLevel();
