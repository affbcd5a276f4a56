// The core's side of the backend meeting point: the installed backend, the logical clock,
// input from the outside world, and what the main window shows.
#include "platform/backend.h"

#include <algorithm>

#include "platform/gdi_objects.h"
#include "platform/installed_backend.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/random.h"
#include "platform/resource_lookup.h"
#include "platform/window.h"
#include "platform/window_table.h"

namespace {

// Starts at 0 and is never moved back by AdvanceClockTo; only ReadClock and ResetPlatform can
// lower it.
std::uint64_t clockMs = 0;

// Copies the part of a surface at (x, y) that falls within the client area. With x = -5, first is
// 5, so source column 5 lands in output column 0.
void CopyClipped(const Surface& from, int x, int y, std::uint32_t* out) {
    const int first = std::max(0, -x);
    const int last = std::min(from.width, kClientWidth - x);
    // No column overlaps, as when the surface lies wholly to the left or right.
    if (first >= last) {
        return;
    }
    for (int row = std::max(0, -y); row < from.height && y + row < kClientHeight; ++row) {
        std::copy(from.pixels.begin() + row * from.width + first,
                  from.pixels.begin() + row * from.width + last,
                  out + (y + row) * kClientWidth + x + first);
    }
}

}  // namespace

namespace installed_backend {
Backend* gBackend = nullptr;
std::uint64_t gScreenChanges = 0;
}  // namespace installed_backend

std::uint64_t ScreenChanges() {
    return installed_backend::gScreenChanges;
}

void InstallBackend(Backend* backend) {
    installed_backend::gBackend = backend;
}

std::uint64_t LogicalNow() {
    return clockMs;
}

void AdvanceClockTo(std::uint64_t ms) {
    // An earlier time is ignored: at 100, a call with 80 leaves the clock at 100.
    clockMs = std::max(clockMs, ms);
}

const IconResource* WindowIcon(HWND window) {
    const WindowRecord* w = FindWindowRecord(window);
    return w != nullptr ? IconFromHandle(w->icon) : nullptr;
}

HWND MainWindow() {
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::TopLevel) {
            return HWND(w->id);
        }
    }
    return nullptr;
}

const std::uint32_t* ScreenPicture(std::uint32_t* scratch) {
    const WindowRecord* main = FindWindowRecord(MainWindow());
    // The framebuffer is handed out directly only if its layout is exactly what callers will read;
    // any other size is clipped into scratch instead.
    if (main == nullptr || main->surface.width != kClientWidth ||
        main->surface.height != kClientHeight ||
        main->surface.pixels.size() != static_cast<std::size_t>(kClientWidth) * kClientHeight) {
        ComposeScreen(scratch);
        return scratch;
    }
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Dialog && w->visible) {
            ComposeScreen(scratch);
            return scratch;
        }
    }
    return main->surface.pixels.data();
}

void ComposeScreen(std::uint32_t* out) {
    if (!out) {
        return;
    }
    // Clearing first leaves black wherever no surface reaches, and an all-black picture when there
    // is no main window.
    std::fill(out, out + kClientWidth * kClientHeight, 0u);
    const WindowRecord* main = FindWindowRecord(MainWindow());
    if (!main) {
        return;
    }
    CopyClipped(main->surface, 0, 0, out);
    // Open dialogs over it, the newest on top.
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Dialog && w->visible) {
            CopyClipped(w->surface, w->x, w->y, out);
        }
    }
}

void VisitClock(ImageIo& io) {
    io.Field(clockMs);
}

void ResetPlatform() {
    ForgetMessages();
    ForgetWindows();
    ResetDrawingTables();
    clockMs = 0;
    SeedRandom(0);
}
