// Look-ups in the compiled resources: bitmaps, icons, dialog templates and fonts.
//
// The module instance is not looked at: the program is one module. SystemFont is the font
// marked as the system font, else the first font; DialogFont the one marked for dialogs, else
// the system font. Without fonts both are null and text draws nothing.
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/resource.h"

namespace {

const ResourceCatalog* gCatalogInUse = nullptr;  // null: the compiled one

const ResourceCatalog& Catalog() {
    return gCatalogInUse != nullptr ? *gCatalogInUse : kResourceCatalog;
}

// Ids at most this large are found through a table indexed by id; others by a scan.
constexpr int kLargestIndexedId = 1 << 16;

// The resources of one kind by id, built at the first look-up, so that a look-up is one index.
template <typename Resource>
class IdIndex {
 public:
    const Resource* Find(const Resource* resources, int count, int id) {
        if (!built_) {
            Build(resources, count);
        }
        if (static_cast<unsigned>(id) < byId_.size()) {
            return byId_[static_cast<unsigned>(id)];
        }
        if (resources == nullptr || (id >= 0 && id <= kLargestIndexedId)) {
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            if (resources[i].id == id) {
                return &resources[i];
            }
        }
        return nullptr;
    }

    void Forget() {
        built_ = false;
        byId_.clear();
    }

 private:
    void Build(const Resource* resources, int count) {
        byId_.clear();
        for (int i = 0; resources != nullptr && i < count; ++i) {
            const int id = resources[i].id;
            if (id < 0 || id > kLargestIndexedId) {
                continue;
            }
            if (static_cast<std::size_t>(id) >= byId_.size()) {
                byId_.resize(static_cast<std::size_t>(id) + 1, nullptr);
            }
            if (byId_[id] == nullptr) {
                byId_[id] = &resources[i];  // the first of two with one id wins
            }
        }
        built_ = true;
    }

    bool built_ = false;
    std::vector<const Resource*> byId_;
};

IdIndex<BitmapResource> gBitmapIndex;
IdIndex<IconResource> gIconIndex;
IdIndex<DialogResource> gDialogIndex;

const FontResource* MarkedFont(bool FontResource::*mark) {
    const ResourceCatalog& catalog = Catalog();
    if (catalog.fonts == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < catalog.fontCount; ++i) {
        if (catalog.fonts[i].*mark) {
            return &catalog.fonts[i];
        }
    }
    return nullptr;
}

// How far a font is from a description: height first, then weight, then width.
struct FontDistance {
    long height;
    long weight;
    long width;
    bool operator<(const FontDistance& other) const {
        if (height != other.height) {
            return height < other.height;
        }
        if (weight != other.weight) {
            return weight < other.weight;
        }
        return width < other.width;
    }
};

}  // namespace

void UseResourceCatalog(const ResourceCatalog* catalog) {
    gCatalogInUse = catalog;
    gBitmapIndex.Forget();
    gIconIndex.Forget();
    gDialogIndex.Forget();
}

const BitmapResource* FindBitmapResource(int id) {
    const ResourceCatalog& catalog = Catalog();
    return gBitmapIndex.Find(catalog.bitmaps, catalog.bitmapCount, id);
}

const IconResource* FindIconResource(int id) {
    const ResourceCatalog& catalog = Catalog();
    return gIconIndex.Find(catalog.icons, catalog.iconCount, id);
}

const DialogResource* FindDialogResource(int id) {
    const ResourceCatalog& catalog = Catalog();
    return gDialogIndex.Find(catalog.dialogs, catalog.dialogCount, id);
}

const FontResource* SystemFont() {
    const FontResource* marked = MarkedFont(&FontResource::systemFont);
    if (marked != nullptr) {
        return marked;
    }
    const ResourceCatalog& catalog = Catalog();
    return catalog.fonts != nullptr && catalog.fontCount > 0 ? &catalog.fonts[0] : nullptr;
}

const FontResource* DialogFont() {
    const FontResource* marked = MarkedFont(&FontResource::dialogFont);
    return marked != nullptr ? marked : SystemFont();
}

const FontResource* NearestFont(int height, int width, int weight) {
    const ResourceCatalog& catalog = Catalog();
    if (catalog.fonts == nullptr) {
        return nullptr;
    }
    // 0 asks for nothing in particular: any height or width, a regular weight.
    if (weight <= 0) {
        weight = 400;
    }
    const FontResource* nearest = nullptr;
    FontDistance best{};
    for (int i = 0; i < catalog.fontCount; ++i) {
        const FontResource& font = catalog.fonts[i];
        FontDistance distance{height > 0 ? std::labs(long{font.height} - height) : 0,
                              std::labs(long{font.weight} - weight),
                              width > 0 ? std::labs(long{font.averageWidth} - width) : 0};
        if (nearest == nullptr || distance < best) {
            nearest = &font;
            best = distance;
        }
    }
    return nearest;
}

const IconResource* IconFromHandle(HICON icon) {
    const ResourceCatalog& catalog = Catalog();
    int position = static_cast<int>(icon.id) - 1;
    if (catalog.icons == nullptr || position < 0 || position >= catalog.iconCount) {
        return nullptr;
    }
    return &catalog.icons[position];
}

HICON LoadIconW(HINSTANCE /*instance*/, int id) {
    const IconResource* icon = FindIconResource(id);
    return icon != nullptr ? HICON(static_cast<std::uint32_t>(icon - Catalog().icons) + 1)
                           : HICON();
}

HRSRC FindResourceW(HINSTANCE /*instance*/, int id, int type) {
    if (type != RT_DIALOG) {
        return nullptr;
    }
    const DialogResource* dialog = FindDialogResource(id);
    return dialog != nullptr ? HRSRC(static_cast<std::uint32_t>(dialog - Catalog().dialogs) + 1)
                             : HRSRC();
}

HGLOBAL LoadResource(HINSTANCE /*instance*/, HRSRC resource) {
    const ResourceCatalog& catalog = Catalog();
    int position = static_cast<int>(resource.id) - 1;
    if (catalog.dialogs == nullptr || position < 0 || position >= catalog.dialogCount) {
        return nullptr;
    }
    return &catalog.dialogs[position].tmpl;
}
