// What becomes of the X server's errors. SDL wakes an event loop that waits by sending an event
// to its window over a second connection to the server; sent just before the window closes, it
// can reach the server after the window is gone, and Xlib's default answer to the error that
// comes back is to end the program, as it shuts down, with status 1. An event sent to a window
// that is gone has no one left to reach: that error is let pass. Every other error is handled
// as before.
#pragma once

// Once, before SDL starts its video: SDL keeps the handler it finds and puts it back at the end.
void LetSendsToClosedWindowsPass();
