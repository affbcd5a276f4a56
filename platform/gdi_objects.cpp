#include "platform/gdi_objects.h"

#include "platform/internal.h"
#include "platform/text.h"

namespace drawing_tables {

Tables gTables;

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
    bitmap.ownPixels.assign(1, 0);
    bitmap.ownsPixels = true;
    for (int slot = 0; slot < kStockCount; ++slot) {
        DrawingObject& object = objects.At(slot);
        object.id = IdOf(slot, 0);
        object.stock = true;
        object.selections = 0;
        object.deleted = false;
    }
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

bool TakeOwnPixels(DrawingObject& bitmap) {
    if (bitmap.sharedPixels == nullptr) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    bitmap.ownPixels.assign(bitmap.sharedPixels, bitmap.sharedPixels + size);
    bitmap.ownsPixels = true;
    return true;
}

}  // namespace drawing_tables

using namespace drawing_tables;

const FontResource* DcFont(const DeviceContext& dc) {
    const DrawingObject& font = T().objects.At(dc.font);
    return font.systemFont ? SystemFont() : font.font;
}

void ResetDrawingTables() {
    Tables& tables = T();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        DeviceContext& dc = tables.dcs.At(slot);
        if (dc.kind != DcKind::Free) {
            FreeDc(HDC(dc.id), dc);
        }
    }
    for (int slot = kStockCount; slot < kSlotCount; ++slot) {
        if (tables.objects.At(slot).kind != ObjectKind::Free) {
            FreeObject(slot);
        }
    }
    tables.MakeStock();
}
