// Play on a board fixture: the main window shows the game screen of a board given as text, with
// the player placed, and the clock is run a millisecond at a time so that every timer ticks at
// its own time. Only the timers the test starts run: the timers of play stay off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

using BoardRows = std::vector<std::string>;

// A board with the pillars only and the door's brick in the bottom-left corner.
BoardRows OpenBoard();

// Loads the fixture, puts the player at (x, y) (its previous position at (0, 0), as when a
// game starts), switches to play and repaints the game screen.
void PlayOn(const BoardRows& rows, int x, int y);
// Dispatches everything that falls ready until the clock reaches ms.
void RunUntil(std::uint64_t ms);

// Input through the window's queue, handled by the window procedure at the clock's time.
void PressKey(UINT key);
void ReleaseKey(UINT key);
void PressStylus(int x, int y);
void LiftStylus();
// The pad's bomb button tapped.
void TapBombButton();

// Whether every collision-grid cell of the tile (row, col) holds `value`.
bool TileCellsAre(int row, int col, int value);

// Whether the screen shows the part of the 20 x 20 picture `id` at (x, y) that lies on the
// screen and outside the tile at (exceptX, exceptY) (none by default).
bool ShowsTile(const std::vector<std::uint32_t>& screen, int id, int x, int y, int exceptX = -1000,
               int exceptY = -1000);
