#include "platform/gdi_objects.h"

#include <algorithm>

#include "platform/resource_lookup.h"
#include "platform/text.h"

namespace drawing_tables {

constinit Forever<Tables> gTables;

namespace {
// The stock objects, before anything can draw.
[[maybe_unused]] const bool gStockMade = (T().MakeStock(), true);
}  // namespace

void Tables::MakeStock() {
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
    bitmap.ownPixels = std::make_unique<std::uint32_t[]>(1);
    bitmap.ownCapacity = 1;
    bitmap.ownsPixels = true;
    bitmap.pixels = {bitmap.ownPixels.get(), 1, 1};
    for (int slot = 0; slot < kStockCount; ++slot) {
        DrawingObject& object = objects.At(slot);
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
    if (bitmap.ownCapacity < size) {
        bitmap.ownPixels.reset(new std::uint32_t[size]);  // filled just below
        bitmap.ownCapacity = static_cast<std::uint32_t>(size);
    }
    std::copy(bitmap.pixels.pixels, bitmap.pixels.pixels + size, bitmap.ownPixels.get());
    bitmap.pixels.pixels = bitmap.ownPixels.get();
    bitmap.ownsPixels = true;
    return true;
}

}  // namespace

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

const FontResource* DcFont(const DeviceContext& dc) {
    const DrawingObject& font = T().objects.At(dc.selected.font);
    return font.systemFont ? SystemFont() : font.font;
}

void ForgetSurfaceOf(HWND window) {
    Tables& tables = T();
    for (int slot = 0; slot < tables.dcs.Made(); ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        if (dc.kind == DcKind::Window && dc.window == window) {
            dc.view = {};
        }
    }
}

namespace {

// A free slot as FreeObject leaves it; its own pixels' buffer stays for the next bitmap.
void ClearObject(DrawingObject& object) {
    object.kind = ObjectKind::Free;
    object.font = nullptr;
    object.pixels = {};
    object.selections = 0;
    object.stock = false;
    object.deleted = false;
    object.systemFont = false;
    object.ownsPixels = false;
}

void ClearDc(DeviceContext& dc) {
    dc.kind = DcKind::Free;
    dc.window = nullptr;
    dc.view = {};
}

}  // namespace

// The tables as the program started: the same calls give the same handles again.
void ResetDrawingTables() {
    Tables& tables = T();
    tables.dcs.Forget(ClearDc);
    tables.objects.Forget(ClearObject);
    tables.MakeStock();
}

namespace {

// A bitmap's pixels go in as the catalogue's, or, once it has its own copy, as that copy.
void WriteObject(ImageWriter& out, const DrawingObject& object) {
    out.Value(object.kind);
    out.Value(object.font);
    out.Value(object.ownsPixels ? nullptr : object.pixels.pixels);
    out.Value(object.selections);
    out.Value(object.color);
    out.Value(object.penWidth);
    out.Value(object.pixels.width);
    out.Value(object.pixels.height);
    out.Value(object.stock);
    out.Value(object.deleted);
    out.Value(object.systemFont);
    out.Value(object.ownsPixels);
    if (object.ownsPixels) {
        out.Values(object.ownPixels.get(),
                   static_cast<std::size_t>(object.pixels.width) * object.pixels.height);
    }
}

void ReadObject(ImageReader& in, DrawingObject& object) {
    object.kind = in.Value<ObjectKind>();
    object.font = in.Value<const FontResource*>();
    const auto* shared = in.Value<const std::uint32_t*>();
    object.selections = in.Value<int>();
    object.color = in.Value<COLORREF>();
    object.penWidth = in.Value<int>();
    const int width = in.Value<int>();
    const int height = in.Value<int>();
    object.stock = in.Value<bool>();
    object.deleted = in.Value<bool>();
    object.systemFont = in.Value<bool>();
    object.ownsPixels = in.Value<bool>();
    object.pixels = {shared, width, height};
    if (object.ownsPixels) {
        const std::size_t size = static_cast<std::size_t>(width) * height;
        if (object.ownCapacity < size) {
            object.ownPixels.reset(new std::uint32_t[size]);  // filled just below
            object.ownCapacity = static_cast<std::uint32_t>(size);
        }
        in.ValuesInto(object.ownPixels.get(), size);
        object.pixels.pixels = object.ownPixels.get();
    }
}

void WriteDc(ImageWriter& out, const DeviceContext& dc) {
    out.Value(dc.kind);
    out.Value(dc.window);
    out.Value(dc.textColor);
    out.Value(dc.backgroundColor);
    out.Value(dc.backgroundMode);
    out.Value(dc.selected.pen);
    out.Value(dc.selected.brush);
    out.Value(dc.selected.font);
    out.Value(dc.selected.bitmap);
}

// What a window context draws on is found again, never taken from the image: the window's
// surface (the surfaces are the windows' own, put back before the tables). A memory context
// reads its bitmap's pixels from the bitmap.
void ReadDc(ImageReader& in, DeviceContext& dc) {
    dc.kind = in.Value<DcKind>();
    dc.window = in.Value<HWND>();
    dc.textColor = in.Value<COLORREF>();
    dc.backgroundColor = in.Value<COLORREF>();
    dc.backgroundMode = in.Value<int>();
    dc.selected.pen = in.Value<std::int16_t>();
    dc.selected.brush = in.Value<std::int16_t>();
    dc.selected.font = in.Value<std::int16_t>();
    dc.selected.bitmap = in.Value<std::int16_t>();
    for (const std::int16_t slot :
         {dc.selected.pen, dc.selected.brush, dc.selected.font, dc.selected.bitmap}) {
        if (slot < 0 || slot >= kSlotCount) {
            in.Fail();
            dc.selected = {kStockPen, kStockBrush, kStockFont, kStockBitmap};
            break;
        }
    }
    if (dc.kind == DcKind::Window) {
        const PixelView* framebuffer = WindowFramebuffer(dc.window);
        const PixelView view = framebuffer != nullptr ? *framebuffer : PixelView{};
        dc.view = {view.pixels, view.width, view.height};
    } else {
        dc.view = {};
    }
}

}  // namespace

void WriteDrawingTables(ImageWriter& out) {
    T().objects.Write(out, WriteObject);
    T().dcs.Write(out, WriteDc);
}

void ReadDrawingTables(ImageReader& in) {
    T().objects.Read(in, ReadObject, ClearObject);
    T().dcs.Read(in, ReadDc, ClearDc);
}
