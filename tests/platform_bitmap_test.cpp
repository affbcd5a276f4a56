// Bitmaps and blits: clipping, the stretch mapping, and what a blit may not touch.
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "support/drawing_catalog.h"

namespace {

using namespace drawing_test;

class PlatformBitmap : public ::testing::Test {
 protected:
    // For each row of the context's top-left width x height corner, the picture row shown
    // there (-1 where nothing numbered is).
    static std::vector<int> RowsShown(HDC dc, int top, int width, int height) {
        std::vector<int> rows;
        for (int y = top; y < top + height; ++y) {
            std::uint32_t rgb = RgbAt(dc, width / 2, y);
            rows.push_back(IsNumbered(rgb) ? NumberedY(rgb) : -1);
        }
        return rows;
    }

    ScopedDrawingCatalog catalogInUse;
};

struct BlitCase {
    const char* name;
    int x, y, width, height, sx, sy;
};

// An 8 x 8 black canvas and the 4 x 4 numbered source: each destination pixel shows the
// source pixel at the same offset when both lie on their surfaces, and stays black otherwise.
TEST_F(PlatformBitmap, BitBltIsClippedToSourceAndDestination) {
    const BlitCase cases[] = {
        {"inside both", 2, 3, 4, 4, 0, 0},
        {"past the destination's left", -2, 1, 4, 4, 0, 0},
        {"past the destination's top", 1, -3, 4, 4, 0, 0},
        {"past the destination's right", 6, 1, 4, 4, 0, 0},
        {"past the destination's bottom", 1, 6, 4, 4, 0, 0},
        {"before the source's left", 2, 2, 4, 4, -1, 0},
        {"before the source's top", 2, 2, 4, 4, 0, -2},
        {"past the source's right", 0, 0, 6, 3, 2, 0},
        {"past the source's bottom", 0, 0, 3, 6, 0, 3},
        {"larger than both", -3, -3, 20, 20, -1, -1},
        {"wholly past the destination", 8, 0, 4, 4, 0, 0},
        {"wholly before the destination", -4, -4, 4, 4, 0, 0},
        {"wholly past the source", 0, 0, 4, 4, 4, 0},
        {"zero width", 0, 0, 0, 4, 0, 0},
        {"negative height", 2, 2, 4, -2, 0, 0},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dest = CanvasDc(kSmallCanvas);
        HDC source = CanvasDc(kNumbered4x4);
        BitBlt(dest, c.x, c.y, c.width, c.height, source, c.sx, c.sy, SRCCOPY);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                int i = x - c.x;
                int j = y - c.y;
                int fromX = c.sx + i;
                int fromY = c.sy + j;
                bool copied = i >= 0 && i < c.width && j >= 0 && j < c.height && fromX >= 0 &&
                              fromX < 4 && fromY >= 0 && fromY < 4;
                ASSERT_EQ(RgbAt(dest, x, y), copied ? NumberedPixel(fromX, fromY) : 0u)
                    << "at (" << x << ", " << y << ")";
            }
        }
        DeleteDC(source);
        DeleteDC(dest);
    }
}

// Rows of every length are copied whole and alone: each width (rows are copied in pieces
// sized by their length) shows its source pixels and leaves the pixels beside it black.
TEST_F(PlatformBitmap, BitBltCopiesRowsOfEveryWidthExactly) {
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(width);
        HDC screen = CanvasDc(kScreenCanvas);
        HDC title = CanvasDc(kTitle);
        BitBlt(screen, 5, 7, width, 3, title, 11, 13, SRCCOPY);
        for (int y = 6; y <= 10; ++y) {
            for (int x = 4; x <= 6 + width; ++x) {
                bool copied = x >= 5 && x < 5 + width && y >= 7 && y < 10;
                ASSERT_EQ(RgbAt(screen, x, y), copied ? NumberedPixel(x + 6, y + 6) : 0u)
                    << "at (" << x << ", " << y << ")";
            }
        }
        DeleteDC(title);
        DeleteDC(screen);
    }
}

TEST_F(PlatformBitmap, BitBltWithinOneBitmapCopiesOverlapsIntact) {
    HDC dc = CanvasDc(kNumbered4x4);
    BitBlt(dc, 1, 1, 3, 3, dc, 0, 0, SRCCOPY);  // down and right by one
    EXPECT_EQ(RgbAt(dc, 3, 3), NumberedPixel(2, 2));
    EXPECT_EQ(RgbAt(dc, 1, 1), NumberedPixel(0, 0));
    EXPECT_EQ(RgbAt(dc, 3, 1), NumberedPixel(2, 0));
    BitBlt(dc, 0, 0, 3, 3, dc, 1, 1, SRCCOPY);  // and back up
    EXPECT_EQ(RgbAt(dc, 0, 0), NumberedPixel(0, 0));
    EXPECT_EQ(RgbAt(dc, 2, 2), NumberedPixel(2, 2));
    DeleteDC(dc);
}

// The title picture from its row 10, 320 rows tall, onto 240 x 304 at the top of the
// client area: screen row j shows picture row 10 + j * 320 / 304, so the faces of the upper
// buttons (picture rows 257..273) cover screen rows 235..250 and those of the lower ones
// (287..303) rows 264..279, around the About band (267..272) and the Help region (264..277).
TEST_F(PlatformBitmap, StretchBltPutsTheTitleRowsWhereTheButtonsAre) {
    HDC screen = CanvasDc(kScreenCanvas);
    HDC title = CanvasDc(kTitle);
    StretchBlt(screen, 0, 0, 240, 304, title, 0, 10, 240, 320, SRCCOPY);
    std::vector<int> rows = RowsShown(screen, 0, 240, 294);
    EXPECT_EQ(rows.front(), 10);
    EXPECT_EQ(rows.back(), 318);

    struct Face {
        int firstPictureRow, lastPictureRow, firstScreenRow, lastScreenRow;
    };
    for (const Face& face : {Face{257, 273, 235, 250}, Face{287, 303, 264, 279}}) {
        std::set<int> screenRows;
        for (int y = 0; y < 294; ++y) {
            if (rows[y] >= face.firstPictureRow && rows[y] <= face.lastPictureRow) {
                screenRows.insert(y);
            }
        }
        ASSERT_FALSE(screenRows.empty());
        EXPECT_EQ(*screenRows.begin(), face.firstScreenRow);
        EXPECT_EQ(*screenRows.rbegin(), face.lastScreenRow);
        EXPECT_EQ(static_cast<int>(screenRows.size()),
                  face.lastScreenRow - face.firstScreenRow + 1);
    }
    // No horizontal scaling.
    for (int x = 0; x < 240; ++x) {
        ASSERT_EQ(NumberedX(RgbAt(screen, x, 100)), x);
    }
    DeleteDC(title);
    DeleteDC(screen);
}

TEST_F(PlatformBitmap, StretchBltSqueezesThePadButtonsByTheirLastRow) {
    HDC screen = CanvasDc(kScreenCanvas);
    HDC pad = CanvasDc(kPadButton);
    StretchBlt(screen, 126, 262, 25, 31, pad, 0, 0, 25, 32, SRCCOPY);
    for (int j = 0; j < 31; ++j) {
        for (int i = 0; i < 25; ++i) {
            ASSERT_EQ(RgbAt(screen, 126 + i, 262 + j), NumberedPixel(i, j))
                << "at (" << i << ", " << j << ")";
        }
    }
    EXPECT_EQ(RgbAt(screen, 125, 262), 0u);
    EXPECT_EQ(RgbAt(screen, 151, 262), 0u);
    EXPECT_EQ(RgbAt(screen, 126, 293), 0u);
    DeleteDC(pad);
    DeleteDC(screen);
}

TEST_F(PlatformBitmap, StretchBltFillsTheScreenWithAHelpPage) {
    HDC screen = CanvasDc(kScreenCanvas);
    HDC help = CanvasDc(kHelpPage);
    StretchBlt(screen, 0, 0, 240, 294, help, 0, 0, 235, 295, SRCCOPY);
    std::set<int> columns;
    std::set<int> rows;
    for (int y = 0; y < 294; ++y) {
        for (int x = 0; x < 240; ++x) {
            std::uint32_t rgb = RgbAt(screen, x, y);
            ASSERT_TRUE(IsNumbered(rgb)) << "at (" << x << ", " << y << ")";
            columns.insert(NumberedX(rgb));
            rows.insert(NumberedY(rgb));
        }
    }
    EXPECT_EQ(columns.size(), 235u);  // every picture column, five of them twice
    EXPECT_EQ(rows.size(), 294u);     // every picture row but the last
    EXPECT_EQ(*rows.rbegin(), 293);
    DeleteDC(help);
    DeleteDC(screen);
}

struct StretchCase {
    const char* name;
    int x, y, width, height, sx, sy, sw, sh;
    DWORD rop;
    std::vector<std::vector<int>> shown;  // 8 x 8 rows of source x * 10 + source y; -1 black
};

TEST_F(PlatformBitmap, StretchBltDrawsNothingBeyondThePictureOrForBadArguments) {
    const std::vector<int> black(8, -1);
    const StretchCase cases[] = {
        {"source twice the picture's size: only its first quarter shows",
         0,
         0,
         8,
         8,
         0,
         0,
         8,
         8,
         SRCCOPY,
         {{0, 10, 20, 30, -1, -1, -1, -1},
          {1, 11, 21, 31, -1, -1, -1, -1},
          {2, 12, 22, 32, -1, -1, -1, -1},
          {3, 13, 23, 33, -1, -1, -1, -1},
          black,
          black,
          black,
          black}},
        {"source starting left of the picture",
         0,
         0,
         4,
         2,
         -2,
         0,
         4,
         2,
         SRCCOPY,
         {{-1, -1, 0, 10, -1, -1, -1, -1},
          {-1, -1, 1, 11, -1, -1, -1, -1},
          black,
          black,
          black,
          black,
          black,
          black}},
        {"doubled",
         2,
         2,
         4,
         4,
         1,
         1,
         2,
         2,
         SRCCOPY,
         {black,
          black,
          {-1, -1, 11, 11, 21, 21, -1, -1},
          {-1, -1, 11, 11, 21, 21, -1, -1},
          {-1, -1, 12, 12, 22, 22, -1, -1},
          {-1, -1, 12, 12, 22, 22, -1, -1},
          black,
          black}},
        {"negative destination width", 4, 0, -4, 4, 0, 0, 4, 4, SRCCOPY, {}},
        {"zero source height", 0, 0, 4, 4, 0, 0, 4, 0, SRCCOPY, {}},
        {"negative source width", 0, 0, 4, 4, 3, 0, -4, 4, SRCCOPY, {}},
        {"another raster operation", 0, 0, 4, 4, 0, 0, 4, 4, 0x00EE0086, {}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dest = CanvasDc(kSmallCanvas);
        HDC source = CanvasDc(kNumbered4x4);
        StretchBlt(dest, c.x, c.y, c.width, c.height, source, c.sx, c.sy, c.sw, c.sh, c.rop);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                int code = c.shown.empty() ? -1 : c.shown[y][x];
                std::uint32_t expected = code < 0 ? 0u : NumberedPixel(code / 10, code % 10);
                ASSERT_EQ(RgbAt(dest, x, y), expected) << "at (" << x << ", " << y << ")";
            }
        }
        DeleteDC(source);
        DeleteDC(dest);
    }
}

// Every destination pixel against the promised mapping, over shapes that take each way
// through the copy: rows unscaled, rows repeated when stretched downwards, columns stepped
// when stretched or squeezed sideways, and clipping on every side of both surfaces.
TEST_F(PlatformBitmap, StretchBltFollowsTheMappingForEveryShape) {
    struct Shape {
        const char* name;
        int x, y, width, height, sx, sy, sw, sh;
    };
    const Shape shapes[] = {
        {"unscaled rows, clipped left and top", -7, -5, 240, 320, 0, 10, 240, 320},
        {"unscaled rows from before the picture's left", 3, 4, 100, 50, -20, 0, 100, 50},
        {"unscaled rows past the picture's right and bottom", 150, 200, 200, 200, 100, 250, 200,
         200},
        {"three times in both directions", 5, 7, 75, 96, 2, 3, 25, 32},
        {"stretched downwards only", 0, 0, 25, 100, 0, 0, 25, 32},
        {"squeezed sideways, stretched downwards", 10, 10, 17, 90, 0, 0, 25, 32},
        {"wider than the picture, clipped right", 200, 0, 300, 294, 0, 0, 235, 295},
        {"squeezed to a few pixels", 30, 30, 3, 2, 0, 0, 235, 295},
        {"starting far left of the destination", -100000, 0, 100240, 294, 0, 0, 235, 295},
        {"squeezed downwards, clipped at the top", 0, -37, 240, 200, 0, 3, 235, 295},
        {"stretched downwards from above the picture's top", 4, 0, 100, 290, 0, -40, 100, 130},
    };
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.name);
        for (int picture : {kPadButton, kHelpPage, kTitle}) {
            HDC screen = CanvasDc(kScreenCanvas);
            HDC source = CanvasDc(picture);
            const BitmapResource* bitmap = FindBitmapResource(picture);
            ASSERT_NE(bitmap, nullptr);
            StretchBlt(screen, c.x, c.y, c.width, c.height, source, c.sx, c.sy, c.sw, c.sh,
                       SRCCOPY);
            for (int y = 0; y < 294; ++y) {
                for (int x = 0; x < 240; ++x) {
                    std::int64_t i = x - std::int64_t{c.x};
                    std::int64_t j = y - std::int64_t{c.y};
                    std::int64_t fromX = c.sx + i * c.sw / c.width;
                    std::int64_t fromY = c.sy + j * c.sh / c.height;
                    bool copied = i >= 0 && i < c.width && j >= 0 && j < c.height && fromX >= 0 &&
                                  fromX < bitmap->width && fromY >= 0 && fromY < bitmap->height;
                    ASSERT_EQ(RgbAt(screen, x, y), copied ? NumberedPixel(static_cast<int>(fromX),
                                                                          static_cast<int>(fromY))
                                                          : 0u)
                        << "picture " << picture << " at (" << x << ", " << y << ")";
                }
            }
            DeleteDC(source);
            DeleteDC(screen);
        }
    }
}

// Within one bitmap each pixel is read after the pixels before it were written, row by row
// from the top, left to right: doubling the top-left 2 x 2 over itself spreads pixel (0, 0)
// everywhere, since (1, 0) and the rows below are overwritten before they are read.
TEST_F(PlatformBitmap, StretchBltWithinOneBitmapReadsWhatItJustWrote) {
    HDC dc = CanvasDc(kNumbered4x4);
    StretchBlt(dc, 0, 0, 4, 4, dc, 0, 0, 2, 2, SRCCOPY);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(RgbAt(dc, x, y), NumberedPixel(0, 0)) << "at (" << x << ", " << y << ")";
        }
    }
    DeleteDC(dc);
}

TEST_F(PlatformBitmap, DrawingIntoALoadedBitmapLeavesTheCatalogueAlone) {
    HDC dc = CanvasDc(kNumbered4x4);
    Rectangle(dc, 0, 0, 4, 4);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    const BitmapResource* resource = FindBitmapResource(kNumbered4x4);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->pixels[0], NumberedPixel(0, 0));
    HDC again = CanvasDc(kNumbered4x4);
    EXPECT_EQ(RgbAt(again, 0, 0), NumberedPixel(0, 0));
    DeleteDC(again);
    DeleteDC(dc);
}

TEST_F(PlatformBitmap, UnknownBitmapIsNullAndDrawsNothing) {
    EXPECT_FALSE(LoadBitmapW(HINSTANCE(), 999));
    HDC dest = CanvasDc(kSmallCanvas);
    HDC empty = CanvasDc(999);  // keeps its 1 x 1 default bitmap
    BitBlt(dest, 0, 0, 8, 8, empty, 0, 0, SRCCOPY);
    EXPECT_EQ(RgbAt(dest, 1, 1), 0u);
    EXPECT_FALSE(BitBlt(dest, 0, 0, 8, 8, HDC(), 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(HDC(), 0, 0, 8, 8, dest, 0, 0, 8, 8, SRCCOPY));
    DeleteDC(empty);
    DeleteDC(dest);
}

TEST_F(PlatformBitmap, IconIsFittedIntoItsBoxAndSeeThroughWhereTransparent) {
    Surface surface{4, 4, std::vector<std::uint32_t>(16, 0x204060)};
    const IconResource* icon = FindIconResource(kIconId);
    ASSERT_NE(icon, nullptr);
    // The 2 x 2 image: opaque black, see-through, opaque red, half-covering white.
    DrawSurfaceIcon(surface, icon->images[0], 0, 0, 4, 4);
    const std::uint32_t halfWhite = 0x90A0B0;  // 0x20 + (0xFF - 0x20) * 128 / 255, ...
    const std::vector<std::uint32_t> expected = {
        0x000000, 0x000000, 0x204060,  0x204060,   //
        0x000000, 0x000000, 0x204060,  0x204060,   //
        0xFF0000, 0xFF0000, halfWhite, halfWhite,  //
        0xFF0000, 0xFF0000, halfWhite, halfWhite,
    };
    EXPECT_EQ(surface.pixels, expected);
    DrawSurfaceIcon(surface, icon->images[0], 3, 3, -1, 4);  // bad size: nothing
    DrawSurfaceIcon(surface, icon->images[0], 100, 100, 4, 4);
    EXPECT_EQ(surface.pixels, expected);
}

}  // namespace
