// The web edition's program: the page starts it with its options as arguments
// (--seed N, --replay NAME) and it plays one game.
#pragma once

#include "platform/web/web_backend.h"

// The backend of the game being played, or null before it starts.
WebBackend* RunningBackend();

// Where the recording of the game being played is written (the page's own file system).
constexpr const char* kRecordingPath = "/recording.scn";
