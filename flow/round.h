// A new round on a new board after a lost life: the TRY AGAIN banner and the number of the
// life now beginning, then play again a second later. At the end of a game over it only builds
// the board behind the title.
#pragma once

void StartRound();
