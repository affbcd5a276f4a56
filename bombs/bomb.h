// The player's one bomb: laid on the nearest tile, its fuse ticks every 125 ms: ten blinks that
// keep its tile solid, the explosion on the eleventh, the clearing on the twelfth.
#pragma once

void LayBomb();
void BombTick();
