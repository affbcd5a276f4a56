#include "platform/gdi_objects.h"

#include <algorithm>

#include "platform/resource_lookup.h"
#include "platform/text.h"

namespace drawing_tables {

// Constant initialisation comes before any dynamic initialiser, so gStockMade below can already
// write into the tables.
constinit Forever<Tables> gTables;

namespace {
// The stock objects, before anything can draw.
[[maybe_unused]] const bool gStockMade = (T().MakeStock(), true);
}  // namespace

// Writes the stock slots directly instead of taking them, since Take starts handing out slots
// after the reserved ones. It can run again on used tables.
void Tables::MakeStock() {
    // A zeroed entry 0 would have id 0 and so match the null handle; this marker makes Find return
    // null for it.
    objects.MarkNoHandle();
    dcs.MarkNoHandle();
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
    // The new buffer holds one zero pixel, so after a reset nothing drawn into the old one
    // remains.
    bitmap.ownPixels = std::make_unique<std::uint32_t[]>(1);
    bitmap.ownCapacity = 1;
    bitmap.ownsPixels = true;
    bitmap.pixels = {bitmap.ownPixels.get(), 1, 1};
    for (int slot = 0; slot < kStockCount; ++slot) {
        DrawingObject& object = objects.At(slot);
        // Generation 0 gives the stock objects the handles 1 to 4, the same after each reset.
        object.id = IdOf(slot, 0);
        object.stock = true;
        object.selections = 0;
        object.deleted = false;
    }
}

namespace {

// A bitmap's own copy of the catalogue's pixels, taken before the first drawing into it;
// false when it has no pixels at all.
bool TakeOwnPixels(DrawingObject& bitmap) {
    if (bitmap.pixels.pixels == nullptr) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(bitmap.pixels.width) * bitmap.pixels.height;
    // The slot may still have a buffer from an earlier bitmap: room for 10000 pixels serves a 50 x
    // 50 one (2500) without allocating.
    if (bitmap.ownCapacity < size) {
        bitmap.ownPixels.reset(new std::uint32_t[size]);  // filled just below
        bitmap.ownCapacity = static_cast<std::uint32_t>(size);
    }
    // The copy must come before the view is switched, while the view still points at the
    // catalogue's pixels.
    std::copy(bitmap.pixels.pixels, bitmap.pixels.pixels + size, bitmap.ownPixels.get());
    bitmap.pixels.pixels = bitmap.ownPixels.get();
    bitmap.ownsPixels = true;
    return true;
}

}  // namespace

// Works on a context already given back, whose slots are still readable. An object deleted while
// selected is freed here if this was its last holder.
void ReleaseAll(const DcObjects& held) {
    Release(held.pen);
    Release(held.brush);
    Release(held.font);
    Release(held.bitmap);
}

PixelView WritableBitmap(DrawingObject& bitmap) {
    if (!bitmap.ownsPixels && !TakeOwnPixels(bitmap)) {
        return {};
    }
    return {bitmap.ownPixels.get(), bitmap.pixels.width, bitmap.pixels.height};
}

}  // namespace drawing_tables

using namespace drawing_tables;

// Goes by slot, without the deleted check of the handle look-ups, so a font deleted while selected
// still draws.
const FontResource* DcFont(const DeviceContext& dc) {
    const DrawingObject& font = T().objects.At(dc.selected.font);
    return font.systemFont ? SystemFont() : font.font;
}

void ForgetSurfaceOf(HWND window) {
    Tables& tables = T();
    for (int slot = 0; slot < tables.dcs.Made(); ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        // The kind is tested too because a freed context keeps its old window field.
        if (dc.kind == DcKind::Window && dc.window == window) {
            dc.view = {};
        }
    }
}

namespace {

void ClearDc(DeviceContext& dc) {
    dc.kind = DcKind::Free;
    dc.window = nullptr;
    dc.view = {};
}

}  // namespace

// The tables as the program started: the same calls give the same handles again.
void ResetDrawingTables() {
    Tables& tables = T();
    // Objects held by these contexts are not released here; clearing the objects next sets their
    // counts to 0.
    tables.dcs.Forget(ClearDc);
    tables.objects.Forget(ClearObject);
    // Forget skips the reserved slots, so the stock objects are put back separately.
    tables.MakeStock();
}

namespace {

// A bitmap's pixels go in as the catalogue's address, or, once it has its own copy, as that
// copy (whose address is pointed at again after a restore). The room of its buffer is the
// buffer's, not the object's: it stays with the slot.
void VisitObject(ImageIo& io, DrawingObject& object) {
    io.Field(object.selections);
    io.Bounded(object.kind, ObjectKind::Bitmap);
    io.Field(object.stock);
    io.Field(object.deleted);
    io.Field(object.systemFont);
    const bool ownsPixels = io.Field(object.ownsPixels);
    io.Field(object.color);
    io.Field(object.penWidth);
    io.FieldAs(object.pixels.pixels, ownsPixels ? nullptr : object.pixels.pixels);
    const int width = io.Field(object.pixels.width);
    const int height = io.Field(object.pixels.height);
    io.Field(object.font);
    if (ownsPixels) {
        const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) *
                                 static_cast<std::size_t>(std::max(height, 0));
        if (io.Stores() && io.Room(size, sizeof(std::uint32_t)) && object.ownCapacity < size) {
            object.ownPixels.reset(new std::uint32_t[size]);  // filled just below
            object.ownCapacity = static_cast<std::uint32_t>(size);
        }
        io.Array(object.ownPixels.get(), size);
    }
}

void VisitDcObjects(ImageIo& io, DcObjects& selected) {
    constexpr std::int16_t kLast = kSlotCount - 1;
    io.Bounded(selected.pen, kLast);
    io.Bounded(selected.brush, kLast);
    io.Bounded(selected.font, kLast);
    io.Bounded(selected.bitmap, kLast);
}
static_assert(SizeAsVisited<DcObjects>(8), "DcObjects changed: VisitDcObjects must name it all");

// What a context draws on is not in the image: a window context's is the window's surface,
// found again after a restore; a memory context reads its bitmap's pixels from the bitmap.
void VisitDc(ImageIo& io, DeviceContext& dc) {
    io.Bounded(dc.kind, DcKind::Memory);
    io.Field(dc.window);
    VisitDcObjects(io, dc.selected);
    io.Field(dc.textColor);
    io.Field(dc.backgroundColor);
    io.Field(dc.backgroundMode);
}
static_assert(SizeAsVisited<DeviceContext>(64),
              "DeviceContext changed: VisitDc and ClearDc must name each field");

}  // namespace

void VisitDrawingTables(ImageIo& io) {
    T().objects.Visit(io, VisitObject, ClearObject);
    T().dcs.Visit(io, VisitDc, ClearDc);
}

void DrawingTablesRestored() {
    Tables& tables = T();
    tables.objects.ForEachInUse([&](int slot) {
        DrawingObject& object = tables.objects.At(slot);
        if (object.ownsPixels) {
            object.pixels.pixels = object.ownPixels.get();
        }
    });
    tables.dcs.ForEachInUse([&](int slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        const PixelView* framebuffer =
            dc.kind == DcKind::Window ? WindowFramebuffer(dc.window) : nullptr;
        dc.view = framebuffer != nullptr
                      ? ConstPixelView{framebuffer->pixels, framebuffer->width, framebuffer->height}
                      : ConstPixelView{};
    });
}
