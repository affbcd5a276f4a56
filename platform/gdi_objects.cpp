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

void ResetDrawingTables() {
    Tables& tables = T();
    for (int slot = 0; slot < tables.dcs.Made(); ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        if (dc.kind != DcKind::Free) {
            FreeDc(HDC(dc.id), dc);
        }
    }
    for (int slot = kStockCount; slot < tables.objects.Made(); ++slot) {
        if (tables.objects.At(slot).kind != ObjectKind::Free) {
            FreeObject(slot);
        }
    }
    tables.MakeStock();
}
