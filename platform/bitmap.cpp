// Bitmaps and blits. Negative or zero sizes and raster operations other than SRCCOPY draw
// nothing.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi_objects.h"
#include "platform/pixels.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"

namespace {

// The range of i in [0, count) for which both start + i and otherStart + i fall in
// [0, limit) and [0, otherLimit).
struct Span {
    int first;
    int last;  // exclusive
};
Span ClipSpan(int count, int start, int limit, int otherStart, int otherLimit) {
    std::int64_t first = 0;
    first = start < -first ? -std::int64_t{start} : first;
    first = otherStart < -first ? -std::int64_t{otherStart} : first;
    std::int64_t last = count;
    last = std::int64_t{limit} - start < last ? std::int64_t{limit} - start : last;
    last =
        std::int64_t{otherLimit} - otherStart < last ? std::int64_t{otherLimit} - otherStart : last;
    return {static_cast<int>(first), static_cast<int>(last > first ? last : first)};
}

// The source columns (or rows) of a stretch: destination pixel i reads column first, and each
// next one whole columns further and a fraction remainder / width, as sx + i * sw / width
// gives, without a division per pixel (or row).
struct ColumnStep {
    std::int64_t first;
    std::int64_t remainder;  // of the first pixel, 0 .. width - 1
    std::int64_t whole;      // sw / width
    std::int64_t fraction;   // sw % width
};
ColumnStep StepColumns(std::int64_t i, int sx, int sw, int width) {
    std::int64_t product = i * sw;
    return {sx + product / width, product % width, sw / std::int64_t{width},
            sw % std::int64_t{width}};
}
// The column (or row) of the next destination pixel.
inline void StepOn(ColumnStep& step, int width) {
    step.first += step.whole;
    step.remainder += step.fraction;
    if (step.remainder >= width) {
        step.remainder -= width;
        ++step.first;
    }
}

// One stretched row: destination pixels [left, right) from the source row `in`; source
// columns outside [0, sourceWidth) draw nothing.
void StretchRow(std::uint32_t* out, const std::uint32_t* in, int left, int right,
                const ColumnStep& step, int width, int sourceWidth) {
    ColumnStep column = step;
    for (int outX = left; outX < right; ++outX, StepOn(column, width)) {
        if (column.first >= 0 && column.first < sourceWidth) {
            out[outX] = in[column.first];
        }
    }
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE /*instance*/, int id) {
    const BitmapResource* resource = FindBitmapResource(id);
    if (resource == nullptr || resource->pixels == nullptr || resource->width <= 0 ||
        resource->height <= 0) {
        return nullptr;
    }
    DrawingObject* bitmap = nullptr;
    std::uint32_t handle = AddObject(ObjectKind::Bitmap, &bitmap);
    if (bitmap != nullptr) {
        bitmap->pixels = {resource->pixels, resource->width, resource->height};
    }
    return HBITMAP(handle);
}

namespace {

// Whether a copy of width x height pixels from (sx, sy) of `from` to (x, y) of `to` lies wholly
// inside both; width and height are positive.
inline bool Inside(const ConstPixelView& to, const ConstPixelView& from, int x, int y, int sx,
                   int sy, int width, int height) {
    return (x | y | sx | sy) >= 0 && width <= to.width - x && height <= to.height - y &&
           width <= from.width - sx && height <= from.height - sy;
}

// BitBlt of two contexts the look-ups found, whatever they are: the target made writable
// first (should both be one bitmap, its own copy is then what is read), the copy cut to both
// pictures, rows within one surface in the order that keeps an overlap intact.
[[gnu::noinline]] BOOL BlitAny(DeviceContext& to, const DeviceContext& from, int x, int y,
                               int width, int height, int sx, int sy) {
    const PixelView target = DcTarget(to);
    const ConstPixelView pixels = DcSource(from);
    if (target.pixels == nullptr || pixels.pixels == nullptr) {
        return FALSE;
    }
    const Span columns = ClipSpan(width, x, target.width, sx, pixels.width);
    const Span rows = ClipSpan(height, y, target.height, sy, pixels.height);
    if (columns.first >= columns.last || rows.first >= rows.last) {
        return TRUE;
    }
    const std::size_t rowPixels = static_cast<std::size_t>(columns.last - columns.first);
    const int rowCount = rows.last - rows.first;
    std::uint32_t* out =
        target.pixels + static_cast<std::size_t>(y + rows.first) * target.width + x + columns.first;
    const std::uint32_t* in = pixels.pixels +
                              static_cast<std::size_t>(sy + rows.first) * pixels.width + sx +
                              columns.first;
    if (target.pixels != pixels.pixels) {
        CopyPixelRows(out, target.width, in, pixels.width, rowPixels, rowCount);
    } else {
        const bool upwards = y > sy;
        for (int n = 0; n < rowCount; ++n) {
            const int j = upwards ? rowCount - 1 - n : n;
            std::memmove(out + static_cast<std::size_t>(j) * target.width,
                         in + static_cast<std::size_t>(j) * pixels.width, rowPixels * 4);
        }
    }
    DrewInto(to);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    DeviceContext* to = LookUpDc(dest);
    DeviceContext* from = LookUpDc(source);
    if (to == nullptr || from == nullptr || rop != SRCCOPY || width <= 0 || height <= 0) {
        return FALSE;
    }
    // A sprite: from a memory context's bitmap wholly into a window's framebuffer, both
    // pictures there to draw on and read. The backend is told first, so that the copy is the
    // last thing done.
    if (to->kind == DcKind::Window && from->kind == DcKind::Memory) [[likely]] {
        const ConstPixelView target = to->view;
        const ConstPixelView pixels = ObjectAt(from->selected.bitmap).pixels;
        if (target.pixels != nullptr && pixels.pixels != nullptr &&
            Inside(target, pixels, x, y, sx, sy, width, height)) [[likely]] {
            NotifyScreenChanged();
            CopyPixelRows(const_cast<std::uint32_t*>(target.pixels) +
                              static_cast<std::size_t>(y) * target.width + x,
                          target.width,
                          pixels.pixels + static_cast<std::size_t>(sy) * pixels.width + sx,
                          pixels.width, static_cast<std::size_t>(width), height);
            return TRUE;
        }
    }
    return BlitAny(*to, *from, x, y, width, height, sx, sy);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw,
                int sh, DWORD rop) {
    DeviceContext* to = LookUpDc(dest);
    DeviceContext* from = LookUpDc(source);
    if (to == nullptr || from == nullptr || rop != SRCCOPY || width <= 0 || height <= 0 ||
        sw <= 0 || sh <= 0) {
        return FALSE;
    }
    PixelView target = DcTarget(*to);
    ConstPixelView pixels = DcSource(*from);
    if (target.pixels == nullptr || pixels.pixels == nullptr) {
        return FALSE;
    }
    PixelBox box = ClipBox(x, y, std::int64_t{x} + width, std::int64_t{y} + height, target.width,
                           target.height);
    if (box.Empty()) {
        DrewInto(*to);
        return TRUE;
    }
    // Within one surface a row may read what an earlier row wrote: pixel by pixel, in order.
    const bool apart = target.pixels != pixels.pixels;
    const ColumnStep columns = StepColumns(box.left - std::int64_t{x}, sx, sw, width);
    // Rows not scaled sideways take the same columns of their picture row: the part of the box
    // that has columns of the picture. Rows that follow one another in both pictures are
    // copied together.
    const bool unscaled = apart && sw == width;
    const std::int64_t skip = std::max<std::int64_t>(0, -columns.first);
    const std::int64_t span =
        std::min<std::int64_t>(box.right - box.left, pixels.width - columns.first) - skip;
    struct Run {
        std::uint32_t* out = nullptr;
        const std::uint32_t* in = nullptr;
        int rows = 0;
    } run;
    auto copyRun = [&] {
        if (run.rows > 0) {
            CopyPixelRows(run.out, target.width, run.in, pixels.width,
                          static_cast<std::size_t>(span), run.rows);
            run.rows = 0;
        }
    };
    std::int64_t previousInY = -1;
    ColumnStep rows = StepColumns(box.top - std::int64_t{y}, sy, sh, height);
    for (int outY = box.top; outY < box.bottom; ++outY, StepOn(rows, height)) {
        const std::int64_t inY = rows.first;
        if (inY < 0 || inY >= pixels.height) {
            continue;
        }
        std::uint32_t* out = target.pixels + static_cast<std::size_t>(outY) * target.width;
        if (apart && inY == previousInY) {
            // Stretched downwards: the row above shows the same picture row.
            copyRun();
            CopyPixels(out + box.left, out - target.width + box.left,
                       static_cast<std::size_t>(box.right - box.left));
            continue;
        }
        previousInY = inY;
        const std::uint32_t* in = pixels.pixels + static_cast<std::size_t>(inY) * pixels.width;
        if (!unscaled) {
            StretchRow(out, in, box.left, box.right, columns, width, pixels.width);
        } else if (span > 0) {
            std::uint32_t* rowOut = out + box.left + skip;
            const std::uint32_t* rowIn = in + columns.first + skip;
            if (run.rows > 0 &&
                rowOut == run.out + static_cast<std::size_t>(run.rows) * target.width &&
                rowIn == run.in + static_cast<std::size_t>(run.rows) * pixels.width) {
                ++run.rows;
            } else {
                copyRun();
                run = {rowOut, rowIn, 1};
            }
        }
    }
    copyRun();
    DrewInto(*to);
    return TRUE;
}

void DrawSurfaceIcon(Surface& surface, const IconImage& image, int x, int y, int width,
                     int height) {
    PixelView target = ViewOf(surface);
    if (target.pixels == nullptr || image.pixels == nullptr || image.width <= 0 ||
        image.height <= 0 || width <= 0 || height <= 0) {
        return;
    }
    PixelBox box = ClipBox(x, y, std::int64_t{x} + width, std::int64_t{y} + height, target.width,
                           target.height);
    for (int outY = box.top; outY < box.bottom; ++outY) {
        std::int64_t inY = (outY - std::int64_t{y}) * image.height / height;
        for (int outX = box.left; outX < box.right; ++outX) {
            std::int64_t inX = (outX - std::int64_t{x}) * image.width / width;
            std::uint32_t argb = image.pixels[inY * image.width + inX];
            std::uint32_t& out =
                target.pixels[static_cast<std::size_t>(outY) * target.width + outX];
            out = BlendPixel(out, argb & 0x00FFFFFFu, argb >> 24);
        }
    }
}
