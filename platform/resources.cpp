// Look-ups in the compiled resources: bitmaps, icons, dialog templates and fonts.
//
// The module instance is not looked at: the program is one module. SystemFont is the font
// marked as the system font, else the first font; DialogFont the one marked for dialogs, else
// the system font. Without fonts both are null and text draws nothing.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/resource.h"
#include "platform/resource_lookup.h"

namespace {

const ResourceCatalog* gCatalogInUse = nullptr;  // null: the compiled one

const ResourceCatalog& Catalog() {
    return gCatalogInUse != nullptr ? *gCatalogInUse : kResourceCatalog;
}

// The first resource with that id in a list, or null.
template <typename Resource>
const Resource* FindById(const Resource* resources, int count, int id) {
    for (int i = 0; resources != nullptr && i < count; ++i) {
        if (resources[i].id == id) {
            return &resources[i];
        }
    }
    return nullptr;
}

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
}

// Every sprite the game draws is found here: in the compiled catalogue, by its table of ids.
const BitmapResource* FindBitmapResource(int id) {
    if (gCatalogInUse == nullptr &&
        static_cast<unsigned>(id) < static_cast<unsigned>(kBitmapIdLimit)) {
        return kBitmapsById[id];
    }
    const ResourceCatalog& catalog = Catalog();
    return FindById(catalog.bitmaps, catalog.bitmapCount, id);
}

const IconResource* FindIconResource(int id) {
    const ResourceCatalog& catalog = Catalog();
    return FindById(catalog.icons, catalog.iconCount, id);
}

const DialogResource* FindDialogResource(int id) {
    const ResourceCatalog& catalog = Catalog();
    return FindById(catalog.dialogs, catalog.dialogCount, id);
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
