// The bomb's explosion: a cross of the bomb's tile and one tile each way, an arm missing where
// its tile is a pillar or off the board. Bricks under the arms are destroyed; the brick that
// hides the door uncovers it instead.
#pragma once

// The cross on the screen, the door shown where an arm reaches it.
void DrawExplosion();
// The cross back to floor (the door stays), its bricks gone from the board, the blast applied,
// and a new bomb ready.
void ClearExplosion();
