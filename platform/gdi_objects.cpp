#include "platform/gdi_objects.h"

#include <algorithm>

#include "platform/internal.h"
#include "platform/text.h"

namespace drawing_tables {

constinit Forever<Tables> gTables;

namespace {
// The stock objects, before anything can draw.
[[maybe_unused]] const bool gStockMade = (T().MakeStock(), true);
}  // namespace

void Tables::MakeStock() {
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
    bitmap.ownPixels = std::make_unique<std::uint32_t[]>(1);
    bitmap.ownCapacity = 1;
    bitmap.ownsPixels = true;
    for (int slot = 0; slot < kStockCount; ++slot) {
        DrawingObject& object = objects.At(slot);
        object.id = IdOf(slot, 0);
        object.stock = true;
        object.selections = 0;
        object.deleted = false;
    }
}

bool TakeOwnPixels(DrawingObject& bitmap) {
    if (bitmap.sharedPixels == nullptr) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    if (bitmap.ownCapacity < size) {
        bitmap.ownPixels.reset(new std::uint32_t[size]);  // filled just below
        bitmap.ownCapacity = size;
    }
    std::copy(bitmap.sharedPixels, bitmap.sharedPixels + size, bitmap.ownPixels.get());
    bitmap.ownsPixels = true;
    return true;
}

}  // namespace drawing_tables

using namespace drawing_tables;

const FontResource* DcFont(const DeviceContext& dc) {
    const DrawingObject& font = T().objects.At(dc.font);
    return font.systemFont ? SystemFont() : font.font;
}

void ForgetSurfaceOf(HWND window) {
    Tables& tables = T();
    for (int slot = 0; slot < tables.dcs.Made(); ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        if (dc.kind == DcKind::Window && dc.window == window) {
            dc.surface = nullptr;
        }
    }
}

namespace {

// A free slot as FreeObject leaves it; its own pixels' buffer stays for the next bitmap.
void ClearObject(DrawingObject& object) {
    object.kind = ObjectKind::Free;
    object.font = nullptr;
    object.sharedPixels = nullptr;
    object.selections = 0;
    object.width = object.height = 0;
    object.stock = false;
    object.deleted = false;
    object.systemFont = false;
    object.ownsPixels = false;
}

void ClearDc(DeviceContext& dc) {
    dc.kind = DcKind::Free;
    dc.window = nullptr;
    dc.surface = nullptr;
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

void WriteObject(ImageWriter& out, const DrawingObject& object) {
    out.Value(object.kind);
    out.Value(object.font);
    out.Value(object.sharedPixels);
    out.Value(object.selections);
    out.Value(object.color);
    out.Value(object.penWidth);
    out.Value(object.width);
    out.Value(object.height);
    out.Value(object.stock);
    out.Value(object.deleted);
    out.Value(object.systemFont);
    out.Value(object.ownsPixels);
    if (object.ownsPixels) {
        out.Values(object.ownPixels.get(), static_cast<std::size_t>(object.width) * object.height);
    }
}

void ReadObject(ImageReader& in, DrawingObject& object) {
    object.kind = in.Value<ObjectKind>();
    object.font = in.Value<const FontResource*>();
    object.sharedPixels = in.Value<const std::uint32_t*>();
    object.selections = in.Value<int>();
    object.color = in.Value<COLORREF>();
    object.penWidth = in.Value<int>();
    object.width = in.Value<int>();
    object.height = in.Value<int>();
    object.stock = in.Value<bool>();
    object.deleted = in.Value<bool>();
    object.systemFont = in.Value<bool>();
    object.ownsPixels = in.Value<bool>();
    if (object.ownsPixels) {
        const std::size_t size = static_cast<std::size_t>(object.width) * object.height;
        if (object.ownCapacity < size) {
            object.ownPixels.reset(new std::uint32_t[size]);  // filled just below
            object.ownCapacity = size;
        }
        in.ValuesInto(object.ownPixels.get(), size);
    }
}

void WriteDc(ImageWriter& out, const DeviceContext& dc) {
    out.Value(dc.kind);
    out.Value(dc.window);
    out.Value(dc.textColor);
    out.Value(dc.backgroundColor);
    out.Value(dc.backgroundMode);
    out.Value(dc.pen);
    out.Value(dc.brush);
    out.Value(dc.font);
    out.Value(dc.bitmap);
}

// A window's context draws on its window's surface, found again: the surfaces are the
// windows' own, put back before the tables.
void ReadDc(ImageReader& in, DeviceContext& dc) {
    dc.kind = in.Value<DcKind>();
    dc.window = in.Value<HWND>();
    dc.textColor = in.Value<COLORREF>();
    dc.backgroundColor = in.Value<COLORREF>();
    dc.backgroundMode = in.Value<int>();
    dc.pen = in.Value<std::int16_t>();
    dc.brush = in.Value<std::int16_t>();
    dc.font = in.Value<std::int16_t>();
    dc.bitmap = in.Value<std::int16_t>();
    dc.surface = dc.kind == DcKind::Window ? WindowSurface(dc.window) : nullptr;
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
