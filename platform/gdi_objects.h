// The tables behind the drawing handles: device contexts, and the drawing objects (pens,
// brushes, fonts, bitmaps) that share one table.
//
// Each table has a fixed number of slots, reused first in, first out. A handle holds a slot
// and the generation the slot had when the handle was given out; freeing a slot moves its
// generation on, so an old handle finds nothing. Taking and giving back a handle is O(1) and
// allocates nothing; a bitmap allocates only the first time something draws into it (its own
// copy of the catalogue's pixels, whose buffer the slot keeps for the next bitmap).
//
// The defaults of a new device context (black 1-pixel pen, white brush, the system font and a
// 1 x 1 bitmap for memory contexts) are stock objects: always valid, never freed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixels.h"
#include "platform/resource_catalog.h"
#include "platform/types.h"

enum class ObjectKind : std::uint8_t { Free, Pen, Brush, Font, Bitmap };

struct DrawingObject {
    ObjectKind kind = ObjectKind::Free;
    std::uint32_t generation = 0;
    bool stock = false;
    bool deleted = false;  // DeleteObject came while selected; freed when the last DC lets go
    int selections = 0;    // device contexts it is selected into; not kept for stock ones
    COLORREF color = 0;    // pens and brushes
    int penWidth = 1;
    const FontResource* font = nullptr;
    bool systemFont = false;  // the stock font: whatever SystemFont() is when it draws
    int width = 0;            // bitmaps
    int height = 0;
    const std::uint32_t* sharedPixels = nullptr;  // the catalogue's, read-only
    std::vector<std::uint32_t> ownPixels;         // valid when ownsPixels
    bool ownsPixels = false;
};

enum class DcKind : std::uint8_t { Free, Window, Memory };

struct DeviceContext {
    DcKind kind = DcKind::Free;
    std::uint32_t generation = 0;
    HWND window;  // window contexts
    // Slots of the selected objects; every one is held (its selections count this context).
    int pen = 0;
    int brush = 0;
    int font = 0;
    int bitmap = 0;  // memory contexts only
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    int backgroundMode = 0;
};

// A live drawing object (not deleted), optionally of one kind; null for anything else.
DrawingObject* LookUpObject(std::uint32_t id);
DrawingObject* LookUpObject(std::uint32_t id, ObjectKind kind);
// A new object of that kind, or 0 when the table is full; *object is set for filling in.
std::uint32_t AddObject(ObjectKind kind, DrawingObject** object);
// Deletes a live, non-stock object, at once or when the last context holding it lets go.
bool DeleteDrawingObject(std::uint32_t id);

DeviceContext* LookUpDc(HDC dc);
// A new context with the defaults, or null when the table is full.
HDC AddDc(DcKind kind, HWND window);
// Lets go of the context's objects and frees it: dc is what LookUpDc found for the handle.
void FreeDc(HDC handle, DeviceContext& dc);

// Puts the object of that slot into the context's slot field (one of pen, brush, font,
// bitmap) and returns the handle of the one it replaces.
std::uint32_t SelectSlot(int& field, int slot);
// The slot of a handle the lookups accepted.
int SlotOf(std::uint32_t id);
DrawingObject& ObjectAt(int slot);

// The font a context draws with, or null when the program has none.
const FontResource* DcFont(const DeviceContext& dc);
// What a context draws on. For writing, a bitmap first takes its own copy of its pixels.
// An empty view when there is nothing (a destroyed window).
PixelView DcTarget(DeviceContext& dc);
ConstPixelView DcSource(const DeviceContext& dc);
// After drawing into a context: tells the backend when it was a window's.
void DrewInto(const DeviceContext& dc);

// Frees every context and every object but the stock ones.
void ResetDrawingTables();
