// How the window manager has a dialog drawn again when a control changes (dialog.cpp). Not for
// the game.
#pragma once

#include "platform/window_table.h"

// Redraws a dialog's surface from its controls and tells the backend.
void RedrawDialog(WindowRecord& dialog);
