// One step of one enemy: along its axis, 2 pixels, turning when blocked, at the edge of the
// playing area, or (in turn mode 0) by itself every tenth counted step; then its redraw.
#pragma once

void MoveEnemy(int slot);
