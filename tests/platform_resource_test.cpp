// Look-ups in the compiled resources: by id, with null for anything unknown.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "support/drawing_catalog.h"

namespace {

using namespace drawing_test;

// Looks resources up in a small test catalogue and compares the results with the compiled records
// themselves, often by address. The fixture holds the catalogue for each test, and two tests
// switch to one of their own with UseResourceCatalog. The catalogue in use is shared state, so
// each look-up answers from the one set last.
class PlatformResource : public ::testing::Test {
 protected:
    ScopedDrawingCatalog catalogInUse;
};

TEST_F(PlatformResource, IconsAndDialogsAreFoundByIdOnly) {
    HICON icon = LoadIconW(HINSTANCE(), kIconId);
    ASSERT_TRUE(icon);
    EXPECT_EQ(IconFromHandle(icon), FindIconResource(kIconId));
    EXPECT_FALSE(LoadIconW(HINSTANCE(), kIconId + 1));
    EXPECT_EQ(IconFromHandle(HICON()), nullptr);
    EXPECT_EQ(IconFromHandle(HICON(77)), nullptr);

    HRSRC dialog = FindResourceW(HINSTANCE(), kDialogId, RT_DIALOG);
    ASSERT_TRUE(dialog);
    auto tmpl = static_cast<const DLGTEMPLATEW*>(LoadResource(HINSTANCE(), dialog));
    ASSERT_NE(tmpl, nullptr);
    // The same address, not just equal contents: loading gives the template inside the compiled
    // record, not a copy.
    EXPECT_EQ(tmpl, &FindDialogResource(kDialogId)->tmpl);
    EXPECT_EQ(tmpl->cx, 140);
    // The id exists, but only as a dialog; the type must match too.
    EXPECT_FALSE(FindResourceW(HINSTANCE(), kDialogId, RT_BITMAP));
    EXPECT_FALSE(FindResourceW(HINSTANCE(), kDialogId + 1, RT_DIALOG));
    EXPECT_EQ(LoadResource(HINSTANCE(), HRSRC()), nullptr);
    EXPECT_EQ(LoadResource(HINSTANCE(), HRSRC(55)), nullptr);
}

TEST_F(PlatformResource, BitmapIdsOfEveryRangeAreFound) {
    const std::uint32_t pixel = 0;
    // Two entries share id 5, and the first has to win. The others are an id beyond 16 bits, a
    // negative one and zero.
    const BitmapResource bitmaps[] = {
        {5, "five", 1, 1, &pixel},      {70000, "large", 1, 1, &pixel},
        {-3, "negative", 1, 1, &pixel}, {5, "second five", 1, 1, &pixel},
        {0, "zero", 1, 1, &pixel},
    };
    const ResourceCatalog odd{bitmaps, 5, nullptr, 0, nullptr, 0, nullptr, 0};
    UseResourceCatalog(&odd);
    struct LookUp {
        int id;
        const char* name;  // null: not found
    };
    // The misses lie next to real ids, except 65536: cut to 16 bits it would be 0 and wrongly find
    // "zero".
    for (LookUp l : {LookUp{5, "five"}, LookUp{70000, "large"}, LookUp{-3, "negative"},
                     LookUp{0, "zero"}, LookUp{6, nullptr}, LookUp{4, nullptr},
                     LookUp{69999, nullptr}, LookUp{-1, nullptr}, LookUp{65536, nullptr}}) {
        SCOPED_TRACE(l.id);
        const BitmapResource* found = FindBitmapResource(l.id);
        if (l.name == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->name, l.name);
        }
    }
    // Another catalogue is looked up afresh.
    UseResourceCatalog(&Catalog());
    // This id was found in the catalogue before, so null shows that no earlier answer is kept.
    EXPECT_EQ(FindBitmapResource(70000), nullptr);
    EXPECT_STREQ(FindBitmapResource(kTitle)->name, "title");
}

TEST_F(PlatformResource, UnmarkedFontsFallBackToTheFirst) {
    // Neither font has the system or the dialog flag set, so both look-ups must return the first
    // entry.
    const FontResource fonts[] = {
        {"first", 12, 6, 400, 10, false, false, nullptr, 0, nullptr},
        {"second", 22, 12, 700, 18, false, false, nullptr, 0, nullptr},
    };
    const ResourceCatalog unmarked{nullptr, 0, nullptr, 0, fonts, 2, nullptr, 0};
    UseResourceCatalog(&unmarked);
    EXPECT_EQ(SystemFont(), &fonts[0]);
    EXPECT_EQ(DialogFont(), &fonts[0]);
}

}  // namespace
