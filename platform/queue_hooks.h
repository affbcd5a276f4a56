// What the other services of the core ask of the queue (queue.cpp): the window manager drops
// a destroyed window's timers, a reset forgets every message, the dialogs' modal loop waits
// for the next message, the machine image asks whether the thread waits. Not for the game.
#pragma once

#include "platform/types.h"

// Drops the window's timers and their waiting ticks.
void ForgetWindowTimers(HWND window);
// Forgets every message, timer and the quit request (ResetPlatform).
void ForgetMessages();

// How waiting for the next message of any window ended.
enum class WaitResult { Message, Quit, NothingCanCome };
// GetMessageW with no filter, telling a quit apart from a queue that can never fill again.
WaitResult WaitForMessage(MSG* message);
// The thread waits in the backend for a message (WaitForInput).
bool WaitingForInput();
