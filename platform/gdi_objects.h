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

#include "platform/internal.h"
#include "platform/machine_parts.h"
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
    const FontResource* font = nullptr;
    const std::uint32_t* sharedPixels = nullptr;  // bitmaps: the catalogue's, read-only
    // Its own copy of the pixels, valid when ownsPixels; the buffer stays with the slot for the
    // next bitmap that needs one.
    std::unique_ptr<std::uint32_t[]> ownPixels;
    std::size_t ownCapacity = 0;
    std::uint32_t id = 0;
    int selections = 0;  // device contexts it is selected into; not kept for stock ones
    COLORREF color = 0;  // pens and brushes
    int penWidth = 0;    // a pen's, at least 1
    int width = 0;       // bitmaps
    int height = 0;
    ObjectKind kind = ObjectKind::Free;
    bool stock = false;
    bool deleted = false;     // DeleteObject came while selected; freed when the last DC lets go
    bool systemFont = false;  // the stock font: whatever SystemFont() is when it draws
    bool ownsPixels = false;
};

enum class DcKind : std::uint8_t { Free, Window, Memory };

struct DeviceContext {
    Surface* surface = nullptr;  // a window context's, until the window is gone
    std::uint32_t id = 0;
    HWND window;  // window contexts
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    int backgroundMode = 0;
    // Slots of the selected objects; every one is held (its selections count this context).
    std::int16_t pen = 0;
    std::int16_t brush = 0;
    std::int16_t font = 0;
    std::int16_t bitmap = 0;  // memory contexts only
    DcKind kind = DcKind::Free;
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

// Fixed slots, reused first in, first out: a freed slot waits behind all the others before it
// is used again, so a stale handle stays stale for a long time. Slots never used come first,
// in order, so only the freed ones need a ring; an entry is first touched when its slot is
// first taken, and a program that draws little touches little of the table.
template <typename Entry, int reserved>
class SlotTable {
 public:
    Entry& At(int slot) { return entries_[slot]; }

    // The entry a handle names, or null for a null, stale or out-of-range one.
    Entry* Find(std::uint32_t id) {
        const std::uint32_t slot = (id & kSlotMask) - 1u;
        if (slot >= static_cast<std::uint32_t>(kSlotCount)) {
            return nullptr;
        }
        Entry& entry = entries_[slot];
        return entry.id == id ? &entry : nullptr;
    }

    // A free slot, its entry's id set, or -1 when there is none.
    int Take() {
        std::uint32_t id;
        if (reserved + fresh_ < kSlotCount) {
            id = IdOf(reserved + fresh_, 0);
            ++fresh_;
        } else {
            if (count_ == 0) {
                return -1;
            }
            id = ring_[head_];
            head_ = head_ + 1 == kSlotCount ? 0 : head_ + 1;
            --count_;
        }
        const int slot = SlotOfId(id);
        entries_[slot].id = id;
        return slot;
    }

    void Give(int slot) {
        Entry& entry = entries_[slot];
        entry.kind = decltype(entry.kind)::Free;
        entry.id = NextFreeId(entry.id);
        const int tail = head_ + count_;
        ring_[tail >= kSlotCount ? tail - kSlotCount : tail] =
            entry.id | static_cast<std::uint32_t>(slot + 1);
        ++count_;
    }

    // Slots taken at least once; every other one is free and all zero.
    int Made() const { return reserved + fresh_; }

    // Calls visit(slot) for each slot in use: taken so far and not on the free ring. The
    // reserved slots always are; when no other is (a drawing sequence gives back all it
    // takes), the ring need not be gone through.
    template <typename Visit>
    void ForEachInUse(Visit visit) const {
        if (Made() - count_ == reserved) {
            for (int slot = 0; slot < reserved; ++slot) {
                visit(slot);
            }
            return;
        }
        std::bitset<kSlotCount> free;
        for (int i = 0, at = head_; i < count_; ++i, at = at + 1 == kSlotCount ? 0 : at + 1) {
            free[static_cast<std::size_t>(SlotOfId(ring_[at]))] = true;
        }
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
            clear(entries_[slot]);
            entries_[slot].id = 0;
        }
        fresh_ = 0;
        head_ = 0;
        count_ = 0;
    }

    // For a machine image: how many slots were taken so far, the free ring in its order (the
    // handles the free slots give next), and the entries in use, each by writeLive(out,
    // entry). A slot taken so far that is not on the ring is in use; at rest those are few,
    // so the image is mostly the ring.
    template <typename WriteLive>
    void Write(ImageWriter& out, WriteLive writeLive) const {
        out.Value(fresh_);
        out.Value(count_);
        const int first = std::min(count_, kSlotCount - head_);
        out.Bytes(&ring_[head_], sizeof(std::uint32_t) * first);
        out.Bytes(&ring_[0], sizeof(std::uint32_t) * (count_ - first));
        out.Value(Made() - count_);
        ForEachInUse([&](int slot) {
            out.Value(slot);
            out.Value(entries_[slot].id);
            writeLive(out, entries_[slot]);
        });
    }
    // Reads what Write wrote: the entries in use now and not in the image are made free by
    // clear(entry); the others free now stay as they are, as no handle finds a free entry.
    template <typename ReadLive, typename Clear>
    void Read(ImageReader& in, ReadLive readLive, Clear clear) {
        ForEachInUse([&](int slot) {
            clear(entries_[slot]);
            entries_[slot].id = 0;
        });
        fresh_ = std::clamp(in.Value<int>(), 0, kSlotCount - reserved);
        count_ = std::clamp(in.Value<int>(), 0, kSlotCount);
        head_ = 0;
        in.Bytes(ring_.data(), sizeof(std::uint32_t) * count_);
        for (int live = in.Value<int>(); live > 0 && in.Ok(); --live) {
            const int slot = in.Value<int>();
            if (slot < 0 || slot >= Made()) {
                in.Fail();
                return;
            }
            entries_[slot].id = in.Value<std::uint32_t>();
            readLive(in, entries_[slot]);
        }
    }

 private:
    std::array<Entry, kSlotCount> entries_{};
    // The freed slots, oldest first, as the handles they give next: taking one writes its
    // entry without reading it first.
    std::array<std::uint32_t, kSlotCount> ring_{};
    int fresh_ = 0;  // slots after the reserved ones taken at least once: all zero at first
    int head_ = 0;
    int count_ = 0;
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

[[gnu::always_inline]] inline void FreeObject(int slot) {
    DrawingObject& object = T().objects.At(slot);
    object.deleted = false;
    object.selections = 0;
    object.font = nullptr;
    object.systemFont = false;
    object.sharedPixels = nullptr;
    object.ownsPixels = false;
    object.width = object.height = 0;
    T().objects.Give(slot);
}

// One context lets go of the object in a slot. The stock objects are never freed, so their
// selections are not counted.
[[gnu::always_inline]] inline void Release(int slot) {
    if (slot < kStockCount) {
        return;
    }
    DrawingObject& object = T().objects.At(slot);
    if (object.selections > 0) {
        --object.selections;
    }
    if (object.deleted && object.selections == 0) {
        FreeObject(slot);
    }
}

[[gnu::always_inline]] inline void Hold(int slot) {
    if (slot >= kStockCount) {
        ++T().objects.At(slot).selections;
    }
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
    auto& objects = drawing_tables::T().objects;
    const int slot = objects.Take();
    if (slot < 0) {
        *object = nullptr;
        return 0;
    }
    DrawingObject& entry = objects.At(slot);
    entry.kind = kind;
    entry.color = 0;
    entry.penWidth = 1;
    *object = &entry;
    return entry.id;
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
        drawing_tables::FreeObject(drawing_tables::SlotOfId(id));
    }
    return true;
}

[[gnu::always_inline]] inline DeviceContext* LookUpDc(HDC dc) {
    return drawing_tables::T().dcs.Find(dc.id);
}

// A new context with the defaults, or null when the table is full. The defaults are stock
// objects, whose selections are not counted.
[[gnu::always_inline]] inline HDC AddDc(DcKind kind, HWND window, Surface* surface) {
    using namespace drawing_tables;
    auto& dcs = T().dcs;
    const int slot = dcs.Take();
    if (slot < 0) {
        return nullptr;
    }
    DeviceContext& dc = dcs.At(slot);
    dc.kind = kind;
    dc.window = window;
    dc.surface = surface;
    dc.pen = kStockPen;
    dc.brush = kStockBrush;
    dc.font = kStockFont;
    dc.bitmap = kStockBitmap;
    dc.textColor = RGB(0, 0, 0);
    dc.backgroundColor = RGB(0xFF, 0xFF, 0xFF);
    dc.backgroundMode = OPAQUE;
    return HDC(dc.id);
}

// Lets go of the context's objects and frees it: dc is what LookUpDc found for the handle.
[[gnu::always_inline]] inline void FreeDc(HDC handle, DeviceContext& dc) {
    using namespace drawing_tables;
    const int pen = dc.pen;
    const int brush = dc.brush;
    const int font = dc.font;
    const int bitmap = dc.kind == DcKind::Memory ? dc.bitmap : kStockBitmap;
    dc.window = nullptr;
    dc.surface = nullptr;
    T().dcs.Give(SlotOfId(handle.id));
    if ((pen | brush | font | bitmap) >= kStockCount) {  // not all of them stock objects
        Release(pen);
        Release(brush);
        Release(font);
        Release(bitmap);
    }
}

// Puts the object of that slot into the context's slot field (one of pen, brush, font,
// bitmap) and returns the handle of the one it replaces.
[[gnu::always_inline]] inline std::uint32_t SelectSlot(std::int16_t& field, int slot) {
    using namespace drawing_tables;
    const std::uint32_t previous = T().objects.At(field).id;
    if (field == slot) {
        return previous;
    }
    Hold(slot);
    const int old = field;
    field = static_cast<std::int16_t>(slot);
    Release(old);
    return previous;
}

// The slot of a handle the lookups accepted.
inline int SlotOf(std::uint32_t id) {
    return drawing_tables::SlotOfId(id);
}
inline DrawingObject& ObjectAt(int slot) {
    return drawing_tables::T().objects.At(slot);
}

// The font a context draws with, or null when the program has none.
const FontResource* DcFont(const DeviceContext& dc);

namespace drawing_tables {
// A bitmap's own copy of its catalogue pixels, taken before the first drawing into it; false
// when it has no pixels at all.
bool TakeOwnPixels(DrawingObject& bitmap);
}  // namespace drawing_tables

// What a context draws on. For writing, a bitmap first takes its own copy of its pixels.
// An empty view when there is nothing (a destroyed window).
[[gnu::always_inline]] inline PixelView DcTarget(DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        return dc.surface != nullptr ? ViewOf(*dc.surface) : PixelView{};
    }
    DrawingObject& bitmap = ObjectAt(dc.bitmap);
    if (!bitmap.ownsPixels && !drawing_tables::TakeOwnPixels(bitmap)) {
        return {};
    }
    return {bitmap.ownPixels.get(), bitmap.width, bitmap.height};
}
[[gnu::always_inline]] inline ConstPixelView DcSource(const DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        if (dc.surface == nullptr) {
            return {};
        }
        PixelView view = ViewOf(*dc.surface);
        return {view.pixels, view.width, view.height};
    }
    const DrawingObject& bitmap = ObjectAt(dc.bitmap);
    const std::uint32_t* pixels = bitmap.ownsPixels ? bitmap.ownPixels.get() : bitmap.sharedPixels;
    if (pixels == nullptr) {
        return {};
    }
    return {pixels, bitmap.width, bitmap.height};
}
// After drawing into a context: tells the backend when it was a window's.
[[gnu::always_inline]] inline void DrewInto(const DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        NotifyScreenChanged();
    }
}

// Frees every context and every object but the stock ones.
void ResetDrawingTables();
