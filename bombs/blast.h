// What a blast destroys, decided by fixed pixel zones around the bomb: a player caught loses a
// life; each enemy caught turns into a 100 marker, worth 100, erased a second later.
#pragma once

// Once per bomb, at the end of the clearing.
void ApplyBlast();
// The kill-marker timer's one tick: the markers back to floor and the window repainted.
void ClearKillMarkers();
