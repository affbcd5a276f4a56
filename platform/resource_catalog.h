// The form in which the program's resources are compiled into it. The resource compiler
// (tools/) writes one catalogue, kResourceCatalog, from resources/; the platform reads it.
#pragma once

#include <cstddef>
#include <cstdint>

struct BitmapResource {
    int id;
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels;  // row-major, 0x00RRGGBB
};

struct IconImage {
    int width;
    int height;
    const std::uint32_t* pixels;  // row-major, 0xAARRGGBB; alpha 0 is see-through
};

struct IconResource {
    int id;
    const char* name;
    const IconImage* images;  // largest first
    int imageCount;
};

struct GlyphResource {
    std::uint32_t codepoint;
    std::int16_t left;    // from the pen position to the bitmap's left edge
    std::int16_t top;     // from the cell's top to the bitmap's top edge
    std::uint16_t width;  // bitmap size in pixels
    std::uint16_t height;
    std::int16_t advance;  // pen advance in pixels
    std::uint32_t offset;  // first coverage byte in FontResource::coverage
};

struct FontResource {
    const char* name;             // for example "DejaVu Sans Bold 22"
    int height;                   // cell height in pixels
    int averageWidth;             // average character width in pixels
    int weight;                   // 400 regular, 700 bold ...
    int ascent;                   // baseline, from the cell's top
    bool systemFont;              // the font a new device context starts with
    bool dialogFont;              // the font dialogs are laid out with
    const GlyphResource* glyphs;  // sorted by codepoint
    int glyphCount;
    const std::uint8_t* coverage;  // 0 (none) .. 255 (full), row-major per glyph
};

enum class DialogItemKind : std::uint8_t { Icon, Static, Button };

struct DialogItemResource {
    DialogItemKind kind;
    int id;            // control id; -1 for none
    int x, y, cx, cy;  // dialog units
    const wchar_t* text;
    int iconId;  // for Icon items
};

// The template form that DialogBoxIndirectParamW takes.
struct DLGTEMPLATEW {
    std::uint32_t style;
    int x, y, cx, cy;  // dialog units
    const wchar_t* fontName;
    int pointSize;
    const wchar_t* caption;
    const DialogItemResource* items;
    int itemCount;
};

struct DialogResource {
    int id;
    const char* name;
    DLGTEMPLATEW tmpl;
};

struct ResourceCatalog {
    const BitmapResource* bitmaps;
    int bitmapCount;
    const IconResource* icons;
    int iconCount;
    const FontResource* fonts;
    int fontCount;
    const DialogResource* dialogs;
    int dialogCount;
};

// Defined by the compiled resources linked into the program.
extern const ResourceCatalog kResourceCatalog;

// The same catalogue's bitmaps by id, so that finding one is a single step:
// kBitmapsById[id] for ids below kBitmapIdLimit, null where there is none. Larger ids are only
// in the list.
extern const BitmapResource* const kBitmapsById[];
extern const int kBitmapIdLimit;
