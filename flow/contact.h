// Where the player loses a life: touched by an enemy (every 25 ms), caught by a blast, or out
// of time. With lives left the round restarts on a new board; after the last, " GAME OVER" and
// the title, level 1.
#pragma once

// fromBlast 1: a blast caught the player, which costs the life whatever the enemies do.
void CheckContact(int fromBlast);
