// Drawing every live enemy of the level at its place.
#pragma once

int EnemySlotCount();  // 3, 4 on level 2, 5 on level 3
// Each slot in play whose alive marker placements[31 + slot] is nonzero.
void DrawEnemies();
