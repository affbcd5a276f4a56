// Drawing every live enemy of the level at its place.
#pragma once

int EnemySlotCount();  // 3, 4 on level 2, 5 on level 3
void DrawEnemies();
