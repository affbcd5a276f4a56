// Fonts and drawing text. A text is one line of glyphs placed side by side at their pen
// advances; a character the font lacks draws nothing and advances by the font's average width.
#include "platform/text.h"

#include <cstdlib>
#include <cwchar>

#include "platform/gdi_objects.h"
#include "platform/pixels.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"

namespace {

// A binary search, so the font's glyphs must be sorted by rising codepoint. A font without glyphs,
// or with a count of zero, gives null like a missing character.
const GlyphResource* FindGlyph(const FontResource& font, std::uint32_t codepoint) {
    if (font.glyphs == nullptr) {
        return nullptr;
    }
    int low = 0;
    int high = font.glyphCount - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        const GlyphResource& glyph = font.glyphs[middle];
        if (glyph.codepoint == codepoint) {
            return &glyph;
        }
        if (glyph.codepoint < codepoint) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return nullptr;
}

// The fallback width must stay the one DrawLine steps by for a missing glyph, or centring and the
// background box would no longer match the drawn text.
int Advance(const FontResource& font, wchar_t c) {
    const GlyphResource* glyph = FindGlyph(font, static_cast<std::uint32_t>(c));
    return glyph != nullptr ? glyph->advance : font.averageWidth;
}

int MeasureRun(const FontResource& font, const wchar_t* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) {
        width += Advance(font, text[i]);
    }
    return width;
}

// The characters to draw: up to the zero for -1, never past a zero otherwise.
int RunLength(const wchar_t* text, int length) {
    // Any negative length, not just -1, takes the text up to its zero.
    if (length < 0) {
        return static_cast<int>(std::wcslen(text));
    }
    int n = 0;
    while (n < length && text[n] != L'\0') {
        ++n;
    }
    return n;
}

// Halves rounding down, where plain division rounds towards zero: 3 gives 1 and -3 gives -2. A
// centred text thus moves evenly as it grows past its rectangle's width.
int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Both colours are in the form the pixels use, already converted from COLORREF. The background is
// read only when opaque is set, so a transparent caller may pass anything there.
struct TextColors {
    std::uint32_t text;
    bool opaque;
    std::uint32_t background;
};

// Blends one glyph at the pen. Its box is offset from the pen and the line's top, then cut to the
// clip, which must lie within the view because pixels are written with no further check.
void DrawGlyph(const PixelView& view, const PixelBox& clip, const GlyphResource& glyph,
               const std::uint8_t* coverage, int penX, int top, std::uint32_t rgb) {
    int left = penX + glyph.left;
    int glyphTop = top + glyph.top;
    PixelBox box = Intersect(clip, {left, glyphTop, left + glyph.width, glyphTop + glyph.height});
    for (int y = box.top; y < box.bottom; ++y) {
        // Coverage is one byte a pixel in rows of the glyph's width, without padding. Rows and
        // columns count from the uncut box: with left at -2 and a clip starting at 0, the first
        // byte read is row[2].
        const std::uint8_t* row =
            coverage + glyph.offset + static_cast<std::size_t>(y - glyphTop) * glyph.width;
        std::uint32_t* out = view.pixels + static_cast<std::size_t>(y) * view.width;
        for (int x = box.left; x < box.right; ++x) {
            out[x] = BlendPixel(out[x], rgb, row[x - left]);
        }
    }
}

// Draws one line of text in the rectangle and returns the font's cell height.
int DrawLine(const PixelView& view, const FontResource& font, const wchar_t* text, int length,
             const RECT& rect, unsigned format, const TextColors& colors) {
    int width = MeasureRun(font, text, length);
    int penX = rect.left;
    // A text wider than the rectangle hangs over both sides: 13 wide in a rectangle from 0 to 10,
    // it starts at FloorHalf(-3), which is -2.
    if ((format & DT_CENTER) != 0) {
        penX = rect.left + FloorHalf(rect.right - rect.left - width);
    }
    int top = rect.top;
    // DT_NOCLIP lifts the rectangle's limit but not the view's, which keeps DrawGlyph inside the
    // pixels.
    PixelBox clip = (format & DT_NOCLIP) != 0 ? PixelBox{0, 0, view.width, view.height}
                                              : ClipBox(rect.left, rect.top, rect.right,
                                                        rect.bottom, view.width, view.height);
    // The background goes first, since blending the glyphs reads the pixels beneath them. It
    // covers the text's measured width and the font's height, not the whole rectangle.
    if (colors.opaque) {
        FillBox(view, Intersect(clip, {penX, top, penX + width, top + font.height}),
                colors.background);
    }
    if (font.coverage != nullptr) {
        for (int i = 0; i < length; ++i) {
            const GlyphResource* glyph = FindGlyph(font, static_cast<std::uint32_t>(text[i]));
            if (glyph != nullptr) {
                DrawGlyph(view, clip, *glyph, font.coverage, penX, top, colors.text);
                penX += glyph->advance;
            } else {
                penX += font.averageWidth;
            }
        }
    }
    return font.height;
}

// Puts the colour (its top byte dropped) into one of the context's colours; the colour it
// replaces, or 0xFFFFFFFF for a bad context.
COLORREF ReplaceColor(HDC handle, COLORREF DeviceContext::*slot, COLORREF color) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr) {
        return 0xFFFFFFFF;
    }
    COLORREF previous = dc->*slot;
    // With the top byte cleared, a colour stored here can never be mistaken for the 0xFFFFFFFF of
    // a bad context when a later call returns it.
    dc->*slot = color & 0x00FFFFFF;
    return previous;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* description) {
    if (description == nullptr) {
        return nullptr;
    }
    DrawingObject* font = nullptr;
    std::uint32_t id = AddObject(ObjectKind::Font, &font);
    if (font != nullptr) {
        // The signs are dropped, so a height of -12 asks for the same font as 12.
        font->font = NearestFont(std::abs(description->lfHeight), std::abs(description->lfWidth),
                                 description->lfWeight);
    }
    return HFONT(id);
}

// Only DT_CENTER and DT_NOCLIP in the format have an effect. The result is the font's height, even
// for an empty text, or 0 when there is nothing to draw with or on.
int DrawTextW(HDC handle, LPCWSTR text, int length, RECT* rect, UINT format) {
    DeviceContext* dc = LookUpDc(handle);
    if (dc == nullptr || text == nullptr || rect == nullptr) {
        return 0;
    }
    const FontResource* font = DcFont(*dc);
    PixelView view = DcTarget(*dc);
    if (font == nullptr || view.pixels == nullptr) {
        return 0;
    }
    TextColors colors{RgbFromColorRef(dc->textColor), dc->backgroundMode == OPAQUE,
                      RgbFromColorRef(dc->backgroundColor)};
    int height = DrawLine(view, *font, text, RunLength(text, length), *rect, format, colors);
    DrewInto(*dc);
    return height;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    return ReplaceColor(handle, &DeviceContext::textColor, color);
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    return ReplaceColor(handle, &DeviceContext::backgroundColor, color);
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = LookUpDc(handle);
    // An unknown mode is refused with 0 and leaves the current one in place.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

// Draws straight to a surface, without a device context: the colour is already in the pixels'
// form, and what lies behind the text shows through.
void DrawSurfaceText(Surface& surface, const FontResource& font, const wchar_t* text,
                     const RECT& rect, unsigned format, std::uint32_t rgb) {
    PixelView view = ViewOf(surface);
    if (view.pixels == nullptr || text == nullptr) {
        return;
    }
    DrawLine(view, font, text, RunLength(text, -1), rect, format, {rgb, false, 0});
}

// Uses the same sum as DrawLine, so the result is the width that centring works with; a null text
// measures 0.
int MeasureText(const FontResource& font, const wchar_t* text) {
    return text != nullptr ? MeasureRun(font, text, RunLength(text, -1)) : 0;
}
