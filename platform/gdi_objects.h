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
//
// The look-ups, taking and giving back are here in full: every sprite the game draws takes
// two contexts and a bitmap and gives them back, so each of these is a few instructions in
// the drawing call that uses it.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/image_io.h"
#include "platform/installed_backend.h"
#include "platform/pixels.h"
#include "platform/resource_catalog.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window_table.h"

enum class ObjectKind : std::uint8_t { Free, Pen, Brush, Font, Bitmap };

// A slot of a table names its entry by `id`: the handle while the slot is in use; while it is
// free, an id with the slot's bits 0, which no handle matches (the generation its next handle
// will have, which the free ring holds too).
struct DrawingObject {
    std::uint32_t id = 0;
    int selections = 0;  // device contexts it is selected into; not kept for stock ones
    ObjectKind kind = ObjectKind::Free;
    bool stock = false;
    bool deleted = false;     // DeleteObject came while selected; freed when the last DC lets go
    bool systemFont = false;  // the stock font: whatever SystemFont() is when it draws
    bool ownsPixels = false;  // a bitmap's pixels are its own copy, in ownPixels
    COLORREF color = 0;       // pens and brushes
    int penWidth = 0;         // a pen's, at least 1
    std::uint32_t ownCapacity = 0;  // pixels ownPixels has room for
    // A bitmap's pixels as a context reads them: the catalogue's (read-only) until something
    // draws into it, its own copy from then on.
    ConstPixelView pixels;
    const FontResource* font = nullptr;
    // The buffer of its own copy; it stays with the slot for the next bitmap that needs one.
    std::unique_ptr<std::uint32_t[]> ownPixels;
};

enum class DcKind : std::uint8_t { Free, Window, Memory };

// The slots of the objects a context has selected; every one is held (its selections count
// this context).
struct DcObjects {
    std::int16_t pen = 0;
    std::int16_t brush = 0;
    std::int16_t font = 0;
    std::int16_t bitmap = 0;  // memory contexts only; a window context's is the stock one
};

struct alignas(64) DeviceContext {  // a power of two: a look-up indexes by a shift
    // A window context's framebuffer, checked at GetDC so that a drawing call only reads it;
    // empty once the window is gone (nothing to draw on). A memory context draws on its
    // selected bitmap's pixels, read from the bitmap itself (DcSource, DcTarget).
    ConstPixelView view;
    DcKind kind = DcKind::Free;
    std::uint32_t id = 0;
    HWND window;  // window contexts
    DcObjects selected;
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    int backgroundMode = 0;
};

namespace drawing_tables {

constexpr int kSlotBits = 12;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;
constexpr int kSlotCount = static_cast<int>(kSlotMask);  // ids keep slot + 1 in the low bits

// Stock objects: slots of their own, never on the free list.
constexpr int kStockPen = 0;
constexpr int kStockBrush = 1;
constexpr int kStockFont = 2;
constexpr int kStockBitmap = 3;
constexpr int kStockCount = 4;

constexpr std::uint32_t IdOf(int slot, std::uint32_t generation) {
    return ((generation & kGenerationMask) << kSlotBits) | static_cast<std::uint32_t>(slot + 1);
}

// The id a freed slot keeps: its next generation, without the slot.
constexpr std::uint32_t NextFreeId(std::uint32_t id) {
    return (((id >> kSlotBits) + 1) & kGenerationMask) << kSlotBits;
}

constexpr int SlotOfId(std::uint32_t id) {
    return static_cast<int>(id & kSlotMask) - 1;
}

// What entry 0 of a table holds as its id: a handle whose slot bits are 0 (the null handle,
// and nothing else that is valid) finds it and never matches it.
constexpr std::uint32_t kNoHandle = 0xFFFFFFFFu;

// Fixed slots, reused first in, first out: a freed slot waits behind all the others before it
// is used again, so a stale handle stays stale for a long time. Slots never used come first,
// in order, so only the freed ones need a ring; an entry is first touched when its slot is
// first taken, and a program that draws little touches little of the table.
//
// A handle's low bits index the entries directly: slot s is entry s + 1, and entry 0 is
// there only to be found by the null handle (kNoHandle, set by MakeStock).
template <typename Entry, int reserved>
class SlotTable {
 public:
    Entry& At(int slot) { return entries_[slot + 1]; }

    // The entry a handle names, or null for a null, stale or out-of-range one.
    Entry* Find(std::uint32_t id) {
        Entry& entry = entries_[id & kSlotMask];
        return entry.id == id ? &entry : nullptr;
    }

    // The entry of a free slot, its id set, or null when there is none.
    Entry* Take() {
        std::uint32_t id;
        if (fresh_ < kSlotCount - reserved) [[unlikely]] {
            id = IdOf(reserved + fresh_, 0);
            ++fresh_;
        } else {
            if (head_ == tail_) [[unlikely]] {
                return nullptr;
            }
            id = ring_[head_ & kRingMask];
            ++head_;
        }
        Entry& entry = entries_[id & kSlotMask];
        entry.id = id;
        return &entry;
    }

    // Frees an entry in use: its slot goes to the back of the ring.
    void Give(Entry& entry) {
        const std::uint32_t next = NextFreeId(entry.id);
        ring_[tail_ & kRingMask] = next | (entry.id & kSlotMask);
        ++tail_;
        entry.kind = decltype(entry.kind)::Free;
        entry.id = next;
    }

    // Slots taken at least once; every other one is free and all zero.
    int Made() const { return reserved + fresh_; }

    const Entry& At(int slot) const { return entries_[slot + 1]; }

    // Calls visit(id) for each free slot, in the order they are taken again: the id is the
    // handle the slot gives next.
    template <typename Visit>
    void ForEachFree(Visit visit) const {
        for (std::uint32_t at = head_; at != tail_; ++at) {
            visit(ring_[at & kRingMask]);
        }
    }

    // Calls visit(slot) for each slot in use: taken so far and not on the free ring. The
    // reserved slots always are; when no other is (a drawing sequence gives back all it
    // takes), the ring need not be gone through.
    template <typename Visit>
    void ForEachInUse(Visit visit) const {
        if (Made() - FreeCount() == reserved) {
            for (int slot = 0; slot < reserved; ++slot) {
                visit(slot);
            }
            return;
        }
        // Any id masked to a slot: a ring read from a damaged image marks a wrong slot at worst.
        std::bitset<kSlotMask + 1> free;
        ForEachFree([&](std::uint32_t id) { free[(id - 1) & kSlotMask] = true; });
        for (int slot = 0; slot < Made(); ++slot) {
            if (!free[static_cast<std::size_t>(slot)]) {
                visit(slot);
            }
        }
    }

    // Every slot after the reserved ones as it was before its first use, by clear(entry).
    template <typename Clear>
    void Forget(Clear clear) {
        for (int slot = reserved; slot < Made(); ++slot) {
            clear(At(slot));
            At(slot).id = 0;
        }
        fresh_ = 0;
        head_ = 0;
        tail_ = 0;
    }

    // For a machine image: how many slots were taken so far, the free ring in its order (the
    // handles the free slots give next), and the slots in use, each with its entry named by
    // visit(io, entry). A slot taken so far that is not on the ring is in use; at rest those
    // are few, so the image is mostly the ring. Read back, the entries in use now and not in
    // the image are made free by clear(entry); the others free now stay as they are, as no
    // handle finds a free entry.
    template <typename VisitEntry, typename Clear>
    void Visit(ImageIo& io, VisitEntry visit, Clear clear) {
        if (io.Stores()) {
            ForEachInUse([&](int slot) {
                clear(At(slot));
                At(slot).id = 0;
            });
        }
        const int fresh = io.Bounded(fresh_, kSlotCount - reserved);
        const int made = reserved + fresh;
        const int free = io.Value(FreeCount());
        if (free < 0 || free > made) {
            io.Fail();
            return;
        }
        // Written from the head, in two pieces where the ring wraps round; read from its start.
        const std::uint32_t start = io.Writes() ? head_ & kRingMask : 0;
        const int first = std::min(free, static_cast<int>(kRingMask + 1 - start));
        io.Array(&ring_[start], static_cast<std::size_t>(first));
        io.Array(&ring_[0], static_cast<std::size_t>(free - first));
        if (io.Stores()) {
            head_ = 0;
            tail_ = static_cast<std::uint32_t>(free);
        }
        const auto inUse = [&](int slot) {
            slot = io.Value(slot);
            if (slot < 0 || slot >= made) {
                io.Fail();
                return;
            }
            io.Field(At(slot).id);
            visit(io, At(slot));
        };
        const int used = io.Value(made - free);
        if (io.Writes()) {
            ForEachInUse(inUse);
        } else {
            for (int n = used; n > 0 && io.Ok(); --n) {
                inUse(0);
            }
        }
    }

    // Entry 0, for the null handle to find.
    void MarkNoHandle() { entries_[0].id = kNoHandle; }

 private:
    static constexpr std::uint32_t kRingMask = kSlotMask;  // the ring holds every slot and one more

    int FreeCount() const { return static_cast<int>(tail_ - head_); }

    std::array<Entry, kSlotCount + 1> entries_{};
    // The freed slots, oldest first, as the handles they give next: taking one writes its
    // entry without reading it first. Head and tail count on and wrap round the ring.
    std::array<std::uint32_t, kRingMask + 1> ring_{};
    int fresh_ = 0;  // slots after the reserved ones taken at least once: all zero at first
    std::uint32_t head_ = 0;
    std::uint32_t tail_ = 0;
};

struct Tables {
    SlotTable<DrawingObject, kStockCount> objects;
    SlotTable<DeviceContext, 0> dcs;

    void MakeStock();
};

// Lives as long as the program, never destroyed: the tables are all zero until used, so the
// program keeps them among its zero pages, and going through all of them at exit would only
// bring those pages in.
template <typename Value>
union Forever {
    constexpr Forever() : value() {}
    ~Forever() {}  // NOLINT(modernize-use-equals-default): a union's member is not destroyed
    Value value;
};

// One set for the program, all zero as it starts; the stock objects are put in place before
// main (gdi_objects.cpp). A plain object at a fixed place, so that every look-up is one indexed
// load.
extern constinit Forever<Tables> gTables;

inline Tables& T() {
    return gTables.value;
}

// A slot's entry as it is while free: what its next object finds. Its own pixels' buffer stays
// for the next bitmap; its colour and pen width are set when it is taken (AddObject).
[[gnu::always_inline]] inline void ClearObject(DrawingObject& object) {
    object.selections = 0;
    object.kind = ObjectKind::Free;
    object.stock = false;
    object.deleted = false;
    object.systemFont = false;
    object.ownsPixels = false;
    object.pixels = {};
    object.font = nullptr;
}
static_assert(SizeAsVisited<DrawingObject>(64),
              "DrawingObject changed: ClearObject and VisitObject (gdi_objects.cpp) must name "
              "each field");

[[gnu::always_inline]] inline void FreeObject(DrawingObject& object) {
    ClearObject(object);
    T().objects.Give(object);
}

// One context lets go of the object in a slot. The stock objects are never freed, so their
// selections are not counted.
[[gnu::always_inline]] inline void Release(DrawingObject& object, int slot) {
    if (slot < kStockCount) {
        return;
    }
    if (object.selections > 0) {
        --object.selections;
    }
    if (object.deleted && object.selections == 0) {
        FreeObject(object);
    }
}
[[gnu::always_inline]] inline void Release(int slot) {
    Release(T().objects.At(slot), slot);
}

}  // namespace drawing_tables

// A live drawing object (not deleted), optionally of one kind; null for anything else.
[[gnu::always_inline]] inline DrawingObject* LookUpObject(std::uint32_t id) {
    DrawingObject* object = drawing_tables::T().objects.Find(id);
    return object != nullptr && !object->deleted ? object : nullptr;
}
[[gnu::always_inline]] inline DrawingObject* LookUpObject(std::uint32_t id, ObjectKind kind) {
    DrawingObject* object = LookUpObject(id);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

// A new object of that kind, or 0 when the table is full; *object is set for filling in.
[[gnu::always_inline]] inline std::uint32_t AddObject(ObjectKind kind, DrawingObject** object) {
    DrawingObject* entry = drawing_tables::T().objects.Take();
    *object = entry;
    if (entry == nullptr) {
        return 0;
    }
    entry->kind = kind;
    entry->color = 0;
    entry->penWidth = 1;
    return entry->id;
}

// Deletes a live, non-stock object, at once or when the last context holding it lets go.
[[gnu::always_inline]] inline bool DeleteDrawingObject(std::uint32_t id) {
    DrawingObject* object = LookUpObject(id);
    if (object == nullptr) {
        return false;
    }
    if (object->stock) {
        return true;  // deleting a default is allowed and does nothing
    }
    if (object->selections > 0) {
        object->deleted = true;
    } else {
        drawing_tables::FreeObject(*object);
    }
    return true;
}

[[gnu::always_inline]] inline DeviceContext* LookUpDc(HDC dc) {
    return drawing_tables::T().dcs.Find(dc.id);
}

// The slot of a handle the lookups accepted.
inline int SlotOf(std::uint32_t id) {
    return drawing_tables::SlotOfId(id);
}
inline DrawingObject& ObjectAt(int slot) {
    return drawing_tables::T().objects.At(slot);
}

namespace drawing_tables {

// A new context with the defaults, its kind, window and view left to the caller; null when
// the table is full. The defaults are stock objects, whose selections are not counted.
[[gnu::always_inline]] inline DeviceContext* TakeDc() {
    DeviceContext* dc = T().dcs.Take();
    if (dc == nullptr) {
        return nullptr;
    }
    dc->selected = {kStockPen, kStockBrush, kStockFont, kStockBitmap};
    dc->textColor = RGB(0, 0, 0);
    dc->backgroundColor = RGB(0xFF, 0xFF, 0xFF);
    dc->backgroundMode = OPAQUE;
    return dc;
}

}  // namespace drawing_tables

// A new context drawing on a window's framebuffer (checked), or null when the table is full.
[[gnu::always_inline]] inline HDC AddWindowDc(HWND window, const PixelView& view) {
    DeviceContext* dc = drawing_tables::TakeDc();
    if (dc == nullptr) {
        return nullptr;
    }
    dc->kind = DcKind::Window;
    dc->window = window;
    dc->view = {view.pixels, view.width, view.height};
    return HDC(dc->id);
}

// A new memory context, on the stock 1 x 1 bitmap, or null when the table is full.
[[gnu::always_inline]] inline HDC AddMemoryDc() {
    DeviceContext* dc = drawing_tables::TakeDc();
    if (dc == nullptr) {
        return nullptr;
    }
    dc->kind = DcKind::Memory;
    dc->window = nullptr;
    return HDC(dc->id);
}

namespace drawing_tables {
// A freed context's objects let go of, when they are not all stock ones (gdi_objects.cpp).
void ReleaseAll(const DcObjects& held);
}  // namespace drawing_tables

// Lets go of the context's objects and frees it: dc is what LookUpDc found for the handle.
[[gnu::always_inline]] inline void FreeDc(DeviceContext& dc) {
    using namespace drawing_tables;
    const DcObjects& held = dc.selected;  // Give leaves it as it is
    T().dcs.Give(dc);
    // Stock slots are 0 to 3: any other bit set in any of the four is an object to let go of.
    // The four are read one by one, as they were written: SelectObject has just stored one of
    // them alone, and a read of all four at once would wait until that store reached the cache.
    static_assert(kStockCount == 4);
    if (((held.pen | held.brush | held.font | held.bitmap) & ~(kStockCount - 1)) != 0)
        [[unlikely]] {
        ReleaseAll(held);
    }
}

// Puts an object the look-ups accepted (at `slot`) into the context's field for its kind (one
// of pen, brush, font, bitmap) and returns the handle of the one it replaces.
[[gnu::always_inline]] inline std::uint32_t SelectSlot(std::int16_t& field, DrawingObject& object,
                                                       int slot) {
    using namespace drawing_tables;
    const int oldSlot = field;
    DrawingObject& old = ObjectAt(oldSlot);
    const std::uint32_t previous = old.id;
    if (oldSlot != slot) {
        if (slot >= kStockCount) {
            ++object.selections;
        }
        field = static_cast<std::int16_t>(slot);
        Release(old, oldSlot);
    }
    return previous;
}

// The font a context draws with, or null when the program has none.
const FontResource* DcFont(const DeviceContext& dc);

namespace drawing_tables {
// A bitmap made writable: its own copy of the catalogue's pixels is taken, which every context
// it is selected into then reads. Empty when it has no pixels.
PixelView WritableBitmap(DrawingObject& bitmap);
}  // namespace drawing_tables

// What a context draws on, for reading. An empty view when there is nothing (a destroyed
// window).
[[gnu::always_inline]] inline ConstPixelView DcSource(const DeviceContext& dc) {
    return dc.kind == DcKind::Window ? dc.view : ObjectAt(dc.selected.bitmap).pixels;
}
// The same for writing. A bitmap that still shows the catalogue's pixels (read-only) first
// takes its own copy.
[[gnu::always_inline]] inline PixelView DcTarget(DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        return {const_cast<std::uint32_t*>(dc.view.pixels), dc.view.width, dc.view.height};
    }
    DrawingObject& bitmap = ObjectAt(dc.selected.bitmap);
    if (bitmap.ownsPixels) {
        // Its own copy: the program's own, writable memory.
        return {const_cast<std::uint32_t*>(bitmap.pixels.pixels), bitmap.pixels.width,
                bitmap.pixels.height};
    }
    return drawing_tables::WritableBitmap(bitmap);
}
// After drawing into a context: tells the backend when it was a window's.
[[gnu::always_inline]] inline void DrewInto(const DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        NotifyScreenChanged();
    }
}

// Frees every context and every object but the stock ones (ResetPlatform).
void ResetDrawingTables();

// The window's device contexts draw nothing once it is gone.
void ForgetSurfaceOf(HWND window);
