// Each service's part of a machine image, in the order of the image (machine.cpp puts them
// together): one visit that names the service's state field by field (image_io.h), for
// capturing, checking and putting back alike, and one step after a restore that rebuilds what
// follows from that state (views of pixels, caches), never kept in the image. Each part is
// followed in the image by a mark of its own. Not for the game, nor the backends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image_io.h"

void VisitGameRecord(ImageIo& io);  // machine.cpp: the game keeps no state outside it
void VisitClock(ImageIo& io);       // backend.cpp
void VisitRandom(ImageIo& io);      // random.cpp
void VisitQueue(ImageIo& io);       // queue.cpp
void QueueRestored();
void VisitWindows(ImageIo& io);  // window.cpp
void WindowsRestored();
void VisitDrawingTables(ImageIo& io);  // gdi_objects.cpp
void DrawingTablesRestored();          // after the windows': a window's context finds its surface

struct MachinePart {
    const char* name;  // as a refused image names it
    void (*visit)(ImageIo& io);
    void (*restored)();  // null: nothing follows from the part
};

inline constexpr MachinePart kMachineParts[] = {
    {"the game's record", VisitGameRecord, nullptr},
    {"the clock", VisitClock, nullptr},
    {"the random generator", VisitRandom, nullptr},
    {"the queue", VisitQueue, QueueRestored},
    {"the windows", VisitWindows, WindowsRestored},
    {"the drawing tables", VisitDrawingTables, DrawingTablesRestored},
};

// The mark that follows a part.
constexpr std::uint32_t MarkAfterPart(std::size_t part) {
    return 0x50A27E00u + static_cast<std::uint32_t>(part);
}
