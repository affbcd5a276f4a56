#include "platform/gdi_objects.h"

#include <array>
#include <memory>

#include "platform/internal.h"
#include "platform/text.h"

namespace {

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

std::uint32_t IdOf(int slot, std::uint32_t generation) {
    return ((generation & kGenerationMask) << kSlotBits) | static_cast<std::uint32_t>(slot + 1);
}

int SlotOfId(std::uint32_t id) {
    return static_cast<int>(id & kSlotMask) - 1;
}

// Fixed slots and a first-in, first-out ring of the free ones: a freed slot waits behind all
// the others before it is used again, so a stale handle stays stale for a long time.
template <typename Entry>
class SlotTable {
 public:
    explicit SlotTable(int reserved) {
        for (int slot = reserved; slot < kSlotCount; ++slot) {
            ring_[count_++] = static_cast<std::uint16_t>(slot);
        }
    }

    Entry& At(int slot) { return entries_[slot]; }

    Entry* Find(std::uint32_t id) {
        int slot = SlotOfId(id);
        if (slot < 0 || slot >= kSlotCount) {
            return nullptr;
        }
        Entry& entry = entries_[slot];
        if (entry.kind == decltype(entry.kind)::Free || IdOf(slot, entry.generation) != id) {
            return nullptr;
        }
        return &entry;
    }

    // A free slot, or -1 when there is none.
    int Take() {
        if (count_ == 0) {
            return -1;
        }
        int slot = ring_[head_];
        head_ = (head_ + 1) % kSlotCount;
        --count_;
        return slot;
    }

    void Give(int slot) {
        Entry& entry = entries_[slot];
        entry.kind = decltype(entry.kind)::Free;
        entry.generation = (entry.generation + 1) & kGenerationMask;
        ring_[(head_ + count_) % kSlotCount] = static_cast<std::uint16_t>(slot);
        ++count_;
    }

    std::uint32_t IdAt(int slot) { return IdOf(slot, entries_[slot].generation); }

 private:
    std::array<Entry, kSlotCount> entries_{};
    std::array<std::uint16_t, kSlotCount> ring_{};
    int head_ = 0;
    int count_ = 0;
};

struct Tables {
    SlotTable<DrawingObject> objects{kStockCount};
    SlotTable<DeviceContext> dcs{0};

    Tables() { MakeStock(); }

    void MakeStock() {
        DrawingObject& pen = objects.At(kStockPen);
        pen.kind = ObjectKind::Pen;
        pen.color = RGB(0, 0, 0);
        pen.penWidth = 1;
        DrawingObject& brush = objects.At(kStockBrush);
        brush.kind = ObjectKind::Brush;
        brush.color = RGB(0xFF, 0xFF, 0xFF);
        DrawingObject& font = objects.At(kStockFont);
        font.kind = ObjectKind::Font;
        font.systemFont = true;
        DrawingObject& bitmap = objects.At(kStockBitmap);
        bitmap.kind = ObjectKind::Bitmap;
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.ownPixels.assign(1, 0);
        bitmap.ownsPixels = true;
        for (int slot = 0; slot < kStockCount; ++slot) {
            objects.At(slot).stock = true;
            objects.At(slot).selections = 0;
            objects.At(slot).deleted = false;
        }
    }
};

Tables* tablesInUse = nullptr;

[[gnu::noinline]] Tables& MakeTables() {
    static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
    tablesInUse = tables.get();
    return *tables;
}

// Made on first use; every drawing call comes here several times, so the check stays inline.
inline Tables& T() {
    return tablesInUse != nullptr ? *tablesInUse : MakeTables();
}

void FreeObject(int slot) {
    DrawingObject& object = T().objects.At(slot);
    object.deleted = false;
    object.selections = 0;
    object.font = nullptr;
    object.systemFont = false;
    object.sharedPixels = nullptr;
    object.ownPixels.clear();  // keeps the buffer for the next bitmap of this slot
    object.ownsPixels = false;
    object.width = object.height = 0;
    T().objects.Give(slot);
}

// One context lets go of the object in a slot. The stock objects are never freed, so their
// selections are not counted.
void Release(int slot) {
    if (slot < kStockCount) {
        return;
    }
    DrawingObject& object = T().objects.At(slot);
    if (object.selections > 0) {
        --object.selections;
    }
    if (object.deleted && object.selections == 0 && !object.stock) {
        FreeObject(slot);
    }
}

void Hold(int slot) {
    if (slot >= kStockCount) {
        ++T().objects.At(slot).selections;
    }
}

}  // namespace

DrawingObject* LookUpObject(std::uint32_t id) {
    DrawingObject* object = T().objects.Find(id);
    return object != nullptr && !object->deleted ? object : nullptr;
}

DrawingObject* LookUpObject(std::uint32_t id, ObjectKind kind) {
    DrawingObject* object = LookUpObject(id);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

std::uint32_t AddObject(ObjectKind kind, DrawingObject** object) {
    int slot = T().objects.Take();
    if (slot < 0) {
        *object = nullptr;
        return 0;
    }
    DrawingObject& entry = T().objects.At(slot);
    entry.kind = kind;
    entry.color = 0;
    entry.penWidth = 1;
    *object = &entry;
    return T().objects.IdAt(slot);
}

bool DeleteDrawingObject(std::uint32_t id) {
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
        FreeObject(SlotOfId(id));
    }
    return true;
}

DeviceContext* LookUpDc(HDC dc) {
    return T().dcs.Find(dc.id);
}

HDC AddDc(DcKind kind, HWND window) {
    int slot = T().dcs.Take();
    if (slot < 0) {
        return nullptr;
    }
    DeviceContext& dc = T().dcs.At(slot);
    dc.kind = kind;
    dc.window = window;
    dc.pen = kStockPen;
    dc.brush = kStockBrush;
    dc.font = kStockFont;
    dc.bitmap = kStockBitmap;
    Hold(dc.pen);
    Hold(dc.brush);
    Hold(dc.font);
    if (kind == DcKind::Memory) {
        Hold(dc.bitmap);
    }
    dc.textColor = RGB(0, 0, 0);
    dc.backgroundColor = RGB(0xFF, 0xFF, 0xFF);
    dc.backgroundMode = OPAQUE;
    return HDC(T().dcs.IdAt(slot));
}

void FreeDc(HDC handle, DeviceContext& dc) {
    Release(dc.pen);
    Release(dc.brush);
    Release(dc.font);
    if (dc.kind == DcKind::Memory) {
        Release(dc.bitmap);
    }
    dc.window = nullptr;
    T().dcs.Give(SlotOfId(handle.id));
}

std::uint32_t SelectSlot(int& field, int slot) {
    std::uint32_t previous = T().objects.IdAt(field);
    if (field == slot) {
        return previous;
    }
    Hold(slot);
    int old = field;
    field = slot;
    Release(old);
    return previous;
}

int SlotOf(std::uint32_t id) {
    return SlotOfId(id);
}

DrawingObject& ObjectAt(int slot) {
    return T().objects.At(slot);
}

const FontResource* DcFont(const DeviceContext& dc) {
    const DrawingObject& font = T().objects.At(dc.font);
    return font.systemFont ? SystemFont() : font.font;
}

PixelView DcTarget(DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        Surface* surface = WindowSurface(dc.window);
        return surface != nullptr ? ViewOf(*surface) : PixelView{};
    }
    DrawingObject& bitmap = T().objects.At(dc.bitmap);
    std::size_t size = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    if (!bitmap.ownsPixels) {
        if (bitmap.sharedPixels == nullptr) {
            return {};
        }
        bitmap.ownPixels.assign(bitmap.sharedPixels, bitmap.sharedPixels + size);
        bitmap.ownsPixels = true;
    }
    return {bitmap.ownPixels.data(), bitmap.width, bitmap.height};
}

ConstPixelView DcSource(const DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        Surface* surface = WindowSurface(dc.window);
        if (surface == nullptr) {
            return {};
        }
        PixelView view = ViewOf(*surface);
        return {view.pixels, view.width, view.height};
    }
    const DrawingObject& bitmap = T().objects.At(dc.bitmap);
    const std::uint32_t* pixels = bitmap.ownsPixels ? bitmap.ownPixels.data() : bitmap.sharedPixels;
    if (pixels == nullptr) {
        return {};
    }
    return {pixels, bitmap.width, bitmap.height};
}

void DrewInto(const DeviceContext& dc) {
    if (dc.kind == DcKind::Window) {
        NotifyScreenChanged();
    }
}

void ResetDrawingTables() {
    Tables& tables = T();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        if (dc.kind != DcKind::Free) {
            FreeDc(HDC(tables.dcs.IdAt(slot)), dc);
        }
    }
    for (int slot = kStockCount; slot < kSlotCount; ++slot) {
        if (tables.objects.At(slot).kind != ObjectKind::Free) {
            FreeObject(slot);
        }
    }
    tables.MakeStock();
}
