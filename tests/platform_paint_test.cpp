// Device contexts, pens, brushes, rectangles and the lifetime of drawing objects.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/window_table.h"
#include "support/allocation_counter.h"
#include "support/drawing_catalog.h"
#include "support/fake_backend.h"

namespace {

using namespace drawing_test;

// Exercises the drawing calls on memory contexts and windows, then reads the result back with
// GetPixel or straight from the window's surface. The usual order is to create an object, select
// it, draw, select the old one again and delete the new one; some tests break that order on
// purpose to pin down what stale, deleted or mismatched handles do. The value 0xFFFFFFFF from
// GetPixel serves throughout as the sign that no pixel can be read there. Red and blue are the pen
// and brush colours that Picture turns into letters, so expected drawings can be written as text.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

class PlatformPaint : public ::testing::Test {
 protected:
    // Resetting before as well as after keeps a test independent of windows and handles that
    // earlier code in the same process left behind.
    void SetUp() override { ResetPlatform(); }
    void TearDown() override { ResetPlatform(); }

    static HWND CreateTestWindow() {
        WNDCLASSW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        // This must be the same name that CreateWindowExW is given below, or no window is made.
        windowClass.lpszClassName = L"PAINT";
        RegisterClassW(&windowClass);
        // The width of 240 is also the row length the tests use when they index the surface: pixel
        // (x, y) is at y * 240 + x.
        return CreateWindowExW(0, L"PAINT", L"Paint", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               HINSTANCE(), nullptr);
    }

    // Draws a rectangle with a new pen and brush and puts the old ones back.
    static void DrawRectangle(HDC dc, int penWidth, const RECT& r, COLORREF brushColor = kBlue) {
        HPEN pen = CreatePen(PS_SOLID, penWidth, kRed);
        HBRUSH brush = CreateSolidBrush(brushColor);
        HPEN oldPen = SelectObject(dc, pen);
        HBRUSH oldBrush = SelectObject(dc, brush);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        // Both old objects go back before the deletes, because an object deleted while selected
        // lives on until its context lets go of it.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }

    // The top-left corner of a context as characters: P pen (red), b brush (blue), . else.
    static std::vector<std::string> Picture(HDC dc, int width, int height) {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // Outside the bitmap this gives 0xFFFFFFFF, which becomes a dot just like
                // untouched canvas, so a picture should not be larger than its canvas.
                COLORREF c = GetPixel(dc, x, y);
                row += c == kRed ? 'P' : c == kBlue ? 'b' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlasts both
    // resets.
    ScopedDrawingCatalog catalogInUse;
};

struct RectangleCase {
    const char* name;
    int canvas;
    int penWidth;
    // Right and bottom are exclusive, and the pen is centred on the last pixels inside. With {3,
    // 3, 12, 11} and a pen of 5, the vertical lines are at x 3 and 11 and cover 1 to 5 and 9 to
    // 13, leaving 6 to 8 for the brush.
    RECT rect;
    std::vector<std::string> picture;  // the canvas's top-left corner afterwards
    // A red brush shows as P too, so those rows check only the outer box of the shape, not where
    // the pen ends.
    COLORREF brush = kBlue;
};

TEST_F(PlatformPaint, RectanglePenBandsAndBrushFill) {
    const RectangleCase cases[] = {
        {"one-pixel pen on the outermost pixels",
         kGreyCanvas,
         1,
         {2, 1, 9, 6},
         {"..........", "..PPPPPPP.", "..PbbbbbP.", "..PbbbbbP.", "..PbbbbbP.", "..PPPPPPP.",
          ".........."}},
        {"five-pixel pen centred on the outline",
         kGreyCanvas,
         5,
         {3, 3, 12, 11},
         {"..............", ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP",
          ".PPPPPPPPPPPPP", ".PPPPPbbbPPPPP", ".PPPPPbbbPPPPP", ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP",
          ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP", ".PPPPPPPPPPPPP", ".............."}},
        {"two-pixel pen: the extra pixel on the larger side",
         kGreyCanvas,
         2,
         {2, 2, 8, 8},
         {"..........", "..........", "..PPPPPPP.", "..PPPPPPP.", "..PPbbbPP.", "..PPbbbPP.",
          "..PPbbbPP.", "..PPPPPPP.", "..PPPPPPP.", ".........."}},
        {"five-pixel pen over the whole surface is cut at its edges",
         kSmallCanvas,
         5,
         {0, 0, 8, 8},
         {"PPPPPPPP", "PPPPPPPP", "PPPPPPPP", "PPPbbPPP", "PPPbbPPP", "PPPPPPPP", "PPPPPPPP",
          "PPPPPPPP"}},
        {"a pen wider than the rectangle leaves no brush",
         kGreyCanvas,
         5,
         {4, 4, 6, 6},
         {"..........", "..........", "..PPPPPP..", "..PPPPPP..", "..PPPPPP..", "..PPPPPP..",
          "..PPPPPP..", "..PPPPPP..", "..........", ".........."}},
        {"pen and brush of one colour: the outline's box, cut at the surface's edges",
         kSmallCanvas,
         3,
         {-3, 2, 6, 12},
         {"........", "PPPPPPP.", "PPPPPPP.", "PPPPPPP.", "PPPPPPP.", "PPPPPPP.", "PPPPPPP.",
          "PPPPPPP."},
         kRed},
        {"pen and brush of one colour inside the surface",
         kGreyCanvas,
         2,
         {2, 2, 8, 8},
         {"..........", "..........", "..PPPPPPP.", "..PPPPPPP.", "..PPPPPPP.", "..PPPPPPP.",
          "..PPPPPPP.", "..PPPPPPP.", "..PPPPPPP.", ".........."},
         kRed},
        {"an empty rectangle draws nothing",
         kGreyCanvas,
         1,
         {5, 5, 5, 9},
         {"......", "......", "......", "......", "......", "......", "......", "......", "......",
          "......"}},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes its own context, because the expected pictures assume that nothing was
        // drawn on the canvas before.
        HDC dc = CanvasDc(c.canvas);
        DrawRectangle(dc, c.penWidth, c.rect, c.brush);
        // The first row sets the width for all, so the rows of a picture must be equally long.
        const int width = static_cast<int>(c.picture[0].size());
        EXPECT_EQ(Picture(dc, width, static_cast<int>(c.picture.size())), c.picture);
        DeleteDC(dc);
    }
}

TEST_F(PlatformPaint, NewContextDrawsWithTheDefaults) {
    HDC dc = CanvasDc(kGreyCanvas);
    // Black 1-pixel pen and white brush.
    Rectangle(dc, 1, 1, 5, 5);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0xFF, 0xFF, 0xFF));
    // The rectangle's last row and column are 4, so this pixel is just outside and keeps the
    // canvas's grey.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0x80, 0x80, 0x80));
    // Black text on an opaque white cell of the system font ("A": ink at x 1..3, rows 2..5).
    RECT rect{0, 6, 20, 20};
    // A length of -1 makes the call measure the text up to its terminator; the result is the
    // height of the one line drawn.
    EXPECT_EQ(DrawTextW(dc, L"A", -1, &rect, DT_LEFT), kFontHeight);
    EXPECT_EQ(GetPixel(dc, 2, 6 + 3), RGB(0, 0, 0));
    // No ink falls on this corner, so white here instead of grey shows that the background was
    // filled.
    EXPECT_EQ(GetPixel(dc, 0, 6), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetPixel(dc, 4, 6 + kFontHeight - 1), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetPixel(dc, 0, 6 + kFontHeight), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(0x80, 0x80, 0x80));  // the cell ends at the advance
    DeleteDC(dc);
}

TEST_F(PlatformPaint, SelectObjectReturnsWhatItReplaces) {
    HDC dc = CanvasDc(kGreyCanvas);
    HPEN first = CreatePen(PS_SOLID, 1, kRed);
    HPEN second = CreatePen(PS_SOLID, 1, kBlue);
    HPEN stockPen = SelectObject(dc, first);
    ASSERT_TRUE(stockPen);
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, stockPen), second);

    HBRUSH brush = CreateSolidBrush(kRed);
    // The same exchange through the generic handle type, which must reach the brush and leave the
    // pen alone.
    HGDIOBJ stockBrush = SelectObject(dc, HGDIOBJ(brush));
    ASSERT_TRUE(stockBrush);
    EXPECT_EQ(SelectObject(dc, stockBrush), HGDIOBJ(brush));

    // The bitmap CanvasDc selected replaced the 1 x 1 default; putting that back makes the
    // context a single pixel again.
    HBITMAP canvas = LoadBitmapW(HINSTANCE(), kNumbered4x4);
    HBITMAP grey = SelectObject(dc, canvas);
    ASSERT_TRUE(grey);
    EXPECT_EQ(RgbAt(dc, 3, 3), NumberedPixel(3, 3));
    EXPECT_EQ(SelectObject(dc, grey), canvas);
    // This point lies far outside the 4 x 4 bitmap, so reading grey proves that the larger canvas
    // is selected again.
    EXPECT_EQ(GetPixel(dc, 19, 19), RGB(0x80, 0x80, 0x80));

    HDC fresh = CreateCompatibleDC(dc);
    HBITMAP defaultBitmap = SelectObject(fresh, canvas);
    ASSERT_TRUE(defaultBitmap);
    SelectObject(fresh, defaultBitmap);
    // On a bitmap of one pixel, (0, 0) can be read and (1, 0) is already outside.
    EXPECT_NE(GetPixel(fresh, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(fresh, 1, 0), 0xFFFFFFFFu);
    DeleteDC(fresh);
    DeleteDC(dc);
}

TEST_F(PlatformPaint, DeletedAndStaleHandlesAreHarmless) {
    HDC dc = CanvasDc(kGreyCanvas);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HPEN stockPen = SelectObject(dc, red);

    // Deleted while selected: the context keeps drawing with it, the handle is dead at once,
    // and the object goes when the context lets go of it.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));
    HDC other = CanvasDc(kGreyCanvas);
    // The pen still exists inside the first context, yet its dead handle cannot bring it into
    // another one.
    EXPECT_FALSE(SelectObject(other, red));
    DeleteDC(other);
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    // The replaced pen is still reported by its old handle, although that handle can no longer be
    // used to select it.
    EXPECT_EQ(SelectObject(dc, stockPen), red);
    EXPECT_FALSE(SelectObject(dc, red));
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));

    // An old handle never reaches a newer object in a reused slot.
    HBRUSH old = CreateSolidBrush(kRed);
    DeleteObject(old);
    // The old handle is tried while a new brush is alive, so a reused slot that gave out the same
    // identity again would be caught within the loop.
    for (int i = 0; i < 10000; ++i) {
        HBRUSH brush = CreateSolidBrush(kBlue);
        ASSERT_TRUE(brush);
        ASSERT_NE(brush, old);
        ASSERT_FALSE(SelectObject(dc, old));
        ASSERT_FALSE(DeleteObject(old));
        ASSERT_TRUE(DeleteObject(brush));
    }

    // A handle of one kind passed as another, and the defaults, which cannot be deleted.
    HBRUSH brush = CreateSolidBrush(kBlue);
    // The number belongs to a live brush; only the kind of handle around it is wrong, and that
    // alone must make the call fail.
    EXPECT_FALSE(SelectObject(dc, HPEN(brush.id)));
    EXPECT_FALSE(SelectObject(dc, HBITMAP(brush.id)));
    // Deleting a default object reports success but has no effect: the pen can be selected again
    // and still draws black.
    EXPECT_TRUE(DeleteObject(stockPen));
    SelectObject(dc, stockPen);
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));

    // A deleted context, and a context that is not a window's.
    EXPECT_EQ(ReleaseDC(HWND(), dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 3, 3));
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
    // The brush is still valid here, so the failure comes from the deleted context.
    EXPECT_FALSE(SelectObject(dc, brush));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);

    // Null pointers and null handles.
    EXPECT_FALSE(BeginPaint(HWND(), nullptr));
    EXPECT_FALSE(EndPaint(HWND(), nullptr));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(GetDC(HWND()));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(Rectangle(HDC(), 0, 0, 1, 1));
}

TEST_F(PlatformPaint, WindowContextDrawsIntoTheFramebuffer) {
    FakeBackend backend;
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    Surface* surface = WindowSurface(window);
    ASSERT_NE(surface, nullptr);

    HDC dc = GetDC(window);
    ASSERT_TRUE(dc);
    const std::uint64_t changes = ScreenChanges();
    // The outline falls on the last pixels inside, column 239 and row 293, so the two corners
    // checked below are black and the middle is the default white.
    Rectangle(dc, 0, 0, 240, 294);
    EXPECT_GT(ScreenChanges(), changes);
    EXPECT_EQ(surface->pixels[0], 0x000000u);
    EXPECT_EQ(surface->pixels[293 * 240 + 239], 0x000000u);
    EXPECT_EQ(surface->pixels[100 * 240 + 100], 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 240, 0), 0xFFFFFFFFu);

    // Beyond the client area nothing is drawn, whatever the call.
    const std::vector<std::uint32_t> before = surface->pixels;
    HDC sprite = CanvasDc(kNumbered4x4);
    Rectangle(dc, 400, 400, 420, 420);
    BitBlt(dc, 400, 400, 4, 4, sprite, 0, 0, SRCCOPY);
    StretchBlt(dc, 240, 294, 25, 31, sprite, 0, 0, 4, 4, SRCCOPY);
    RECT far{400, 400, 500, 500};
    // DT_NOCLIP lifts the clipping to the rectangle, which leaves only the surface's own edges to
    // stop the text.
    DrawTextW(dc, L"AW", -1, &far, DT_NOCLIP);
    EXPECT_EQ(surface->pixels, before);

    // A bitmap goes only into a memory context.
    EXPECT_FALSE(SelectObject(dc, LoadBitmapW(HINSTANCE(), kNumbered4x4)));
    // A window's context has to be given back with ReleaseDC. The refused DeleteDC must not use it
    // up, so the first release still returns 1 and the second 0.
    EXPECT_EQ(DeleteDC(dc), FALSE);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0);

    // A context kept past its window draws nothing.
    HDC late = GetDC(window);
    DestroyWindow(window);
    EXPECT_FALSE(Rectangle(late, 0, 0, 10, 10));
    // The dead context is tried as the target and then as the source, as a blit must check both.
    EXPECT_FALSE(BitBlt(late, 0, 0, 4, 4, sprite, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(sprite, 0, 0, 4, 4, late, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(late, 0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(GetDC(window));
    ReleaseDC(window, late);
    DeleteDC(sprite);
}

// A bitmap drawn into takes its own copy of the catalogue's pixels: every context it is
// selected into reads that copy, and a blit from any of them onto the window shows it.
TEST_F(PlatformPaint, ContextsSharingABitmapShowWhatEitherDrewIntoIt) {
    FakeBackend backend;
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    HBITMAP bitmap = LoadBitmapW(HINSTANCE(), kNumbered4x4);
    HDC drawn = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    SelectObject(drawn, bitmap);
    SelectObject(other, bitmap);
    // Right and bottom are exclusive, so this covers pixels 0 and 1 each way, and with a one-pixel
    // pen no brush area is left.
    Rectangle(drawn, 0, 0, 2, 2);  // all outline: black
    EXPECT_EQ(RgbAt(other, 1, 1), 0x000000u);
    EXPECT_EQ(RgbAt(other, 3, 3), NumberedPixel(3, 3));

    HDC dc = GetDC(window);
    EXPECT_TRUE(BitBlt(dc, 10, 20, 4, 4, other, 0, 0, SRCCOPY));
    const Surface* surface = WindowSurface(window);
    ASSERT_NE(surface, nullptr);
    // The blit moves the source by (10, 20): its pixel (1, 1) lands at (11, 21) and its pixel (3,
    // 3) at (13, 23).
    EXPECT_EQ(surface->pixels[21 * 240 + 11], 0x000000u);
    EXPECT_EQ(surface->pixels[23 * 240 + 13], NumberedPixel(3, 3));
    ReleaseDC(window, dc);
    DeleteDC(other);
    DeleteDC(drawn);
    DeleteObject(bitmap);
    DestroyWindow(window);
}

TEST_F(PlatformPaint, BeginPaintValidatesAndEndPaintReleases) {
    HWND window = CreateTestWindow();
    MSG message;
    // A new visible window already has a paint request waiting. PM_NOREMOVE only looks at it, so
    // it is BeginPaint that must make it go away before the second look.
    ASSERT_TRUE(PeekMessageW(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_TRUE(dc);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.right, kClientWidth);
    EXPECT_EQ(paint.rcPaint.bottom, kClientHeight);
    EXPECT_FALSE(PeekMessageW(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_NE(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(EndPaint(window, &paint));
    // The same pixel could be read before EndPaint, so failing now shows that the context was
    // given back.
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
}

TEST_F(PlatformPaint, SpriteSequenceReusesHandlesWithoutAllocating) {
    HWND window = CreateTestWindow();
    auto drawSprite = [&](int x) {
        HDC windowDc = GetDC(window);
        HDC memDc = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = LoadBitmapW(HINSTANCE(), kNumbered4x4);
        // The old bitmap is kept so that it can be selected again before the delete; the sprite's
        // bitmap is then free at once and its slot can be reused in the next round.
        HBITMAP oldBitmap = SelectObject(memDc, bitmap);
        BitBlt(windowDc, x, 0, 4, 4, memDc, 0, 0, SRCCOPY);
        SelectObject(memDc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memDc);
        ReleaseDC(window, windowDc);
    };
    drawSprite(0);  // the first look-up builds the catalogue's index
    std::size_t allocations = 0;
    {
        // The counter lives in a block of its own and its total is copied out, so the check that
        // follows runs after counting has ended.
        CountAllocations counter;
        for (int i = 0; i < 20000; ++i) {  // several times round every handle table
            // The sprite starts at x 199 at most and ends at 202, inside the 240-pixel width, so
            // each blit has visible pixels to copy.
            drawSprite(i % 200);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Not allocating would mean little if drawing had stopped working, so one more sprite is
    // checked: drawn at x 100, its pixel (3, 3) is at (103, 3).
    drawSprite(100);
    HDC dc = GetDC(window);
    EXPECT_EQ(RgbAt(dc, 103, 3), NumberedPixel(3, 3));
    ReleaseDC(window, dc);
}

}  // namespace
