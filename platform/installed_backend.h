// The backend the core talks to, and the count of drawings into a window that tells it the
// screen changed (backend.cpp). Not for the game.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace installed_backend {
// The backend, or null.
extern Backend* gBackend;
// ScreenChanges().
extern std::uint64_t gScreenChanges;
}  // namespace installed_backend

inline Backend* InstalledBackend() {
    return installed_backend::gBackend;
}

// After drawing into a window surface.
inline void NotifyScreenChanged() {
    ++installed_backend::gScreenChanges;
}
