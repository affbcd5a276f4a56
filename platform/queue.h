// The message queue and timers of the one thread, on the logical clock.
//
// Promises:
// - Time is a logical millisecond count (GetTickCount). Handlers take no logical time: the
//   clock moves only while the thread waits in GetMessageW for a message, or in Sleep, which
//   advances it by exactly the milliseconds asked for.
// - GetMessageW and PeekMessageW take, in this order: the oldest posted message; else the
//   oldest input message (stylus, keys); else WM_PAINT if a window is invalid; else the
//   oldest waiting WM_TIMER. A filter range (min, max) other than (0, 0) takes only messages
//   inside it; a window filter takes only that window's messages.
// - GetMessageW returns 0 for WM_QUIT (after PostQuitMessage), otherwise non-zero. While
//   nothing is ready it waits: the backend advances the clock to the next due timer or
//   delivers the next input, whichever comes first.
// - SetTimer starts a timer, or restarts a running one with the new period: due = now +
//   period. Whenever the queue is examined, each running timer that is due and has no
//   WM_TIMER already waiting gets one appended; its next due time is the old one plus the
//   period, or now plus the period if that is already past. A timer has at most one waiting
//   tick, and a long Sleep leaves one late tick per timer.
// - KillTimer stops a timer but leaves its waiting WM_TIMER in the queue.
// - Input from the outside world enters the queue while the thread waits with nothing ready,
//   one input at a time, stamped with the clock at that moment; and at the end of every
//   Sleep, where all the input made before the pause's end enters at once, in its order,
//   each message stamped with the time it was made at. Taken before ticks, it is handled
//   before the late tick of a timer that ran through the pause.
#pragma once

#include "platform/types.h"

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
LRESULT DispatchMessageW(const MSG* message);
BOOL TranslateMessage(const MSG* message);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT periodMs, TIMERPROC callback);
BOOL KillTimer(HWND window, std::uintptr_t id);

void Sleep(DWORD ms);
DWORD GetTickCount();
