// Device contexts, pens, brushes, rectangles and the drawing objects' lifetime.
#include "platform/paint.h"

#include <algorithm>

#include "platform/gdi_objects.h"
#include "platform/pixels.h"
#include "platform/surface_drawing.h"
#include "platform/window.h"

namespace {

constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// Puts an object the look-ups accepted, of the kind given, into the context; the handle of
// the one it replaces, or 0 (a bitmap goes only into a memory context).
template <ObjectKind kind>
std::uint32_t PutInto(DeviceContext& dc, DrawingObject& object) {
    if constexpr (kind == ObjectKind::Pen) {
        return SelectSlot(dc.selected.pen, object, SlotOf(object.id));
    } else if constexpr (kind == ObjectKind::Brush) {
        return SelectSlot(dc.selected.brush, object, SlotOf(object.id));
    } else if constexpr (kind == ObjectKind::Font) {
        return SelectSlot(dc.selected.font, object, SlotOf(object.id));
    } else {
        static_assert(kind == ObjectKind::Bitmap);
        return dc.kind == DcKind::Memory ? SelectSlot(dc.selected.bitmap, object, SlotOf(object.id))
                                         : 0;
    }
}

// Selects an object of that kind into a context; the handle of the object it replaces, or 0.
template <ObjectKind kind>
std::uint32_t Select(HDC handle, std::uint32_t id) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr) {
        return 0;
    }
    DrawingObject* object = LookUpObject(id, kind);
    return object != nullptr ? PutInto<kind>(*dc, *object) : 0;
}

// The same for an object of any kind.
std::uint32_t SelectAny(HDC handle, std::uint32_t id) {
    DeviceContext* dc = LookUpDc(handle);
    DrawingObject* object = LookUpObject(id);
    if (dc == nullptr || object == nullptr) {
        return 0;
    }
    switch (object->kind) {
        case ObjectKind::Pen:
            return PutInto<ObjectKind::Pen>(*dc, *object);
        case ObjectKind::Brush:
            return PutInto<ObjectKind::Brush>(*dc, *object);
        case ObjectKind::Font:
            return PutInto<ObjectKind::Font>(*dc, *object);
        case ObjectKind::Bitmap:
            return PutInto<ObjectKind::Bitmap>(*dc, *object);
        case ObjectKind::Free:
            break;
    }
    return 0;
}

}  // namespace

HDC GetDC(HWND window) {
    const PixelView* framebuffer = WindowFramebuffer(window);
    return framebuffer != nullptr ? AddWindowDc(window, *framebuffer) : nullptr;
}

int ReleaseDC(HWND window, HDC handle) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr || dc->kind != DcKind::Window || dc->window != window) {
        return 0;
    }
    FreeDc(*dc);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return nullptr;
    }
    ValidateWindow(window);
    paint->hdc = GetDC(window);
    paint->fErase = FALSE;
    paint->rcPaint = paint->hdc ? RECT{0, 0, kClientWidth, kClientHeight} : RECT{};
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

HDC CreateCompatibleDC(HDC /*dc*/) {
    return AddMemoryDc();
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr || dc->kind != DcKind::Memory) {
        return FALSE;
    }
    FreeDc(*dc);
    return TRUE;
}

HPEN CreatePen(int /*style*/, int width, COLORREF color) {
    DrawingObject* pen = nullptr;
    std::uint32_t id = AddObject(ObjectKind::Pen, &pen);
    if (pen != nullptr) {
        pen->color = color & 0x00FFFFFF;
        pen->penWidth = std::max(width, 1);  // as on the handheld, width 0 is one pixel
    }
    return HPEN(id);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    DrawingObject* brush = nullptr;
    std::uint32_t id = AddObject(ObjectKind::Brush, &brush);
    if (brush != nullptr) {
        brush->color = color & 0x00FFFFFF;
    }
    return HBRUSH(id);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HGDIOBJ previous;
    previous.id = SelectAny(dc, object.id);
    return previous;
}
HPEN SelectObject(HDC dc, HPEN pen) {
    return HPEN(Select<ObjectKind::Pen>(dc, pen.id));
}
HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return HBRUSH(Select<ObjectKind::Brush>(dc, brush.id));
}
HFONT SelectObject(HDC dc, HFONT font) {
    return HFONT(Select<ObjectKind::Font>(dc, font.id));
}
HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return HBITMAP(Select<ObjectKind::Bitmap>(dc, bitmap.id));
}

BOOL DeleteObject(HGDIOBJ object) {
    return DeleteDrawingObject(object.id) ? TRUE : FALSE;
}

// The pen's outline runs on the rectangle's outermost pixels; a pen of width w covers, on
// every edge, from outline - (w - 1) / 2 to outline + w / 2, and the brush fills what the pen
// leaves inside. Empty or inverted rectangles draw nothing.
BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr || right <= left || bottom <= top) {
        return FALSE;
    }
    PixelView view = DcTarget(*dc);
    if (view.pixels == nullptr) {
        return FALSE;
    }
    const DrawingObject& pen = ObjectAt(dc->selected.pen);
    const DrawingObject& brush = ObjectAt(dc->selected.brush);
    std::int64_t before = (pen.penWidth - 1) / 2;  // towards smaller coordinates
    std::int64_t after = pen.penWidth / 2;         // towards larger coordinates
    std::int64_t lastX = static_cast<std::int64_t>(right) - 1;
    std::int64_t lastY = static_cast<std::int64_t>(bottom) - 1;

    PixelBox outer = ClipBox(left - before, top - before, lastX + after + 1, lastY + after + 1,
                             view.width, view.height);
    PixelBox inner = ClipBox(left + after + 1, top + after + 1, lastX - before, lastY - before,
                             view.width, view.height);
    const std::uint32_t penRgb = RgbFromColorRef(pen.color);
    const std::uint32_t brushRgb = RgbFromColorRef(brush.color);
    if (inner.Empty() || brushRgb == penRgb) {
        // The inside and the edges are one box of one colour (the inside always lies within
        // the outline): it is filled at one go, by whole rows where it spans the view.
        FillBox(view, outer, penRgb);
    } else {
        FillBox(view, inner, brushRgb);
        FillBox(view, {outer.left, outer.top, outer.right, inner.top}, penRgb);
        FillBox(view, {outer.left, inner.bottom, outer.right, outer.bottom}, penRgb);
        FillBox(view, {outer.left, inner.top, inner.left, inner.bottom}, penRgb);
        FillBox(view, {inner.right, inner.top, outer.right, inner.bottom}, penRgb);
    }
    DrewInto(*dc);
    return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr) {
        return kInvalidColor;
    }
    ConstPixelView view = DcSource(*dc);
    if (view.pixels == nullptr || x < 0 || y < 0 || x >= view.width || y >= view.height) {
        return kInvalidColor;
    }
    return ColorRefFromRgb(view.pixels[static_cast<std::size_t>(y) * view.width + x]);
}

void FillSurfaceRect(Surface& surface, const RECT& rect, std::uint32_t rgb) {
    PixelView view = ViewOf(surface);
    FillBox(view, ClipBox(rect.left, rect.top, rect.right, rect.bottom, view.width, view.height),
            rgb);
}
