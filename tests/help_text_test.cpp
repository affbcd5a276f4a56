// The help pages are stretched from 235 columns onto the screen's 240, so five of their
// columns show twice. Their text is laid out so that those columns fall where no letter is,
// between words or between two letters: inside the page's frame, a doubled column is plain
// page colour from top to bottom, but where it crosses a button (whose face is one flat
// colour).
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "gfx/sprites.h"
#include "platform/inspect.h"
#include "support/drawing_catalog.h"
#include "support/game_window.h"

namespace {

constexpr int kPageWidth = 235;
constexpr int kPageHeight = 295;
constexpr int kFrame = 6;   // the page's frame lies within this many pixels of each edge
constexpr int kMargin = 2;  // how far a button's face may reach beyond its region

// Which column and row of the page each screen column and row shows.
struct PageMapping {
    std::vector<int> column;  // by screen x
    std::vector<int> row;     // by screen y
};

// The game shows help page 1 with a page whose every pixel names its column and row, and the
// screen tells where each of its pixels came from.
PageMapping MappingTheGameShows() {
    using namespace drawing_test;
    std::vector<std::uint32_t> numbered(static_cast<std::size_t>(kPageWidth) * kPageHeight);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            numbered[y * kPageWidth + x] = NumberedPixel(x, y);
        }
    }
    BitmapResource page = {IDB_HELP1, "help", kPageWidth, kPageHeight, numbered.data()};
    const ResourceCatalog catalog{&page, 1, nullptr, 0, nullptr, 0, nullptr, 0};
    UseResourceCatalog(&catalog);
    OpenMainWindow();
    TapRegionNamed("Help");
    const std::vector<std::uint32_t> screen = CaptureScreen();
    UseResourceCatalog(nullptr);

    PageMapping mapping;
    for (int x = 0; x < kClientWidth; ++x) {
        EXPECT_TRUE(IsNumbered(screen[x])) << "screen column " << x << " shows no page pixel";
        mapping.column.push_back(NumberedX(screen[x]));
    }
    for (int y = 0; y < kClientHeight; ++y) {
        mapping.row.push_back(NumberedY(screen[y * kClientWidth]));
    }
    return mapping;
}

std::vector<int> DoubledColumns(const PageMapping& mapping) {
    std::vector<int> doubled;
    for (int c = 0; c < kPageWidth; ++c) {
        if (std::count(mapping.column.begin(), mapping.column.end(), c) > 1) {
            doubled.push_back(c);
        }
    }
    return doubled;
}

// A button's place on the page: its region on the screen, with the margin its face may take.
struct PageBox {
    int left, top, right, bottom;
};

std::vector<PageBox> ButtonsOnPage(std::int16_t screen, const PageMapping& mapping) {
    std::vector<PageBox> boxes;
    const TapRegionTable& table = GameTapRegions();
    for (int i = 0; i < table.count; ++i) {
        const TapRegionInfo& r = table.regions[i];
        if (r.screen != screen) {
            continue;
        }
        auto x = [&](int v) { return mapping.column[std::clamp(v, 0, kClientWidth - 1)]; };
        auto y = [&](int v) { return mapping.row[std::clamp(v, 0, kClientHeight - 1)]; };
        boxes.push_back(
            {x(r.left - kMargin), y(r.top - kMargin), x(r.right + kMargin), y(r.bottom + kMargin)});
    }
    return boxes;
}

// Every pixel of a doubled column, inside the frame and off the buttons, that is not the page
// colour of its row (as the page's first column shows it).
std::vector<std::string> InkOnDoubledColumns(const std::uint32_t* page,
                                             const std::vector<int>& doubled,
                                             const std::vector<PageBox>& buttons) {
    std::vector<std::string> faults;
    for (int c : doubled) {
        for (int y = kFrame; y < kPageHeight - kFrame; ++y) {
            const bool onButton = std::any_of(buttons.begin(), buttons.end(), [&](auto& b) {
                return c >= b.left && c <= b.right && y >= b.top && y <= b.bottom;
            });
            if (!onButton && page[y * kPageWidth + c] != page[y * kPageWidth]) {
                std::ostringstream fault;
                fault << "column " << c << " row " << y;
                faults.push_back(fault.str());
            }
        }
    }
    return faults;
}

std::string FirstOf(const std::vector<std::string>& faults) {
    std::string some;
    for (std::size_t i = 0; i < faults.size() && i < 8; ++i) {
        some += faults[i] + "; ";
    }
    return some;
}

struct HelpPage {
    int picture;
    std::int16_t screen;
};
constexpr HelpPage kPages[] = {{IDB_HELP1, kScreenHelp1}, {IDB_HELP2, kScreenHelp2}};

TEST(HelpText, TheDoubledColumnsFallWhereNoLetterIs) {
    const PageMapping mapping = MappingTheGameShows();
    const std::vector<int> doubled = DoubledColumns(mapping);
    ASSERT_EQ(doubled.size(), static_cast<std::size_t>(kClientWidth - kPageWidth));
    for (const HelpPage& p : kPages) {
        SCOPED_TRACE(testing::Message() << "picture " << p.picture);
        const BitmapResource* page = FindBitmapResource(p.picture);
        ASSERT_NE(page, nullptr) << "no help picture compiled in";
        ASSERT_EQ(page->width, kPageWidth);
        ASSERT_EQ(page->height, kPageHeight);
        const std::vector<std::string> faults =
            InkOnDoubledColumns(page->pixels, doubled, ButtonsOnPage(p.screen, mapping));
        EXPECT_TRUE(faults.empty()) << faults.size() << " pixels of ink: " << FirstOf(faults);
    }
}

// Laid out two pixels further right, the same text is cut by the doubled columns.
TEST(HelpText, TextMovedOffTheGapsIsFound) {
    const PageMapping mapping = MappingTheGameShows();
    for (const HelpPage& p : kPages) {
        SCOPED_TRACE(testing::Message() << "picture " << p.picture);
        const BitmapResource* page = FindBitmapResource(p.picture);
        ASSERT_NE(page, nullptr) << "no help picture compiled in";
        std::vector<std::uint32_t> moved(page->pixels, page->pixels + kPageWidth * kPageHeight);
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = kPageWidth - 1; x >= kFrame + 2; --x) {
                moved[y * kPageWidth + x] = moved[y * kPageWidth + x - 2];
            }
        }
        EXPECT_FALSE(InkOnDoubledColumns(moved.data(), DoubledColumns(mapping),
                                         ButtonsOnPage(p.screen, mapping))
                         .empty());
    }
}

}  // namespace
