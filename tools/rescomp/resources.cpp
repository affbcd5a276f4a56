/*
 * Loads what the manifest lists and applies the checks that need the contents of the sources. The
 * order matters: icons come before dialogs, whose items refer to icon ids, and fonts come last,
 * because they are rasterized with the characters gathered from the dialogs. Bitmaps, icons and
 * dialogs are sorted by id at the end, while fonts keep the manifest's order. A fault ends the
 * loading, so a caller never receives a partial result.
 */
#include "tools/rescomp/resources.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "tools/rescomp/error.h"
#include "tools/rescomp/pixel_art.h"
#include "tools/rescomp/svg_picture.h"

namespace fs = std::filesystem;

namespace {

std::string Hex(std::uint32_t rgb) {
    // Room for six digits and the terminating zero; the mask below ensures there are no more than
    // six.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
    return text;
}

// A bitmap flagged as floor must show the floor green in all four corners. The first corner that
// differs is reported with its position and colour.
void CheckFloorCorners(const fs::path& source, const Image& image) {
    const int corners[4][2] = {
        {0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}};
    for (const auto& [x, y] : corners) {
        // The alpha is masked off because kFloorGreen has none: an opaque corner of 0xFF66FF66
        // compares as 0x66FF66.
        std::uint32_t rgb = image.At(x, y) & 0xFFFFFF;
        if (rgb != kFloorGreen) {
            Fail(source, 0,
                 "floor sprite's corner (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") is " + Hex(rgb) + ", not the floor green " + Hex(kFloorGreen));
        }
    }
}

// The extension chooses the reader, and ReadManifest has let through only .svg and .pix.
// Transparency is refused for pixel art here, which keeps bitmaps opaque.
Image ReadBitmapSource(const BitmapEntry& entry) {
    if (entry.source.extension() == ".svg") {
        return RenderSvg(entry.source, entry.width, entry.height);
    }
    return ReadPixelArt(entry.source, entry.width, entry.height, false);
}

Image ReadIconImage(const fs::path& source, int size) {
    Image image = ReadPixelArt(source, size, size, true);
    std::set<std::uint32_t> colours;
    for (std::uint32_t pixel : image.pixels) {
        // Transparent pixels do not count towards the limit, so an icon may have 16 colours and
        // transparency besides.
        if (pixel >> 24) {
            colours.insert(pixel);
        }
    }
    if (colours.size() > kIconColourLimit) {
        Fail(source, 0,
             "icon uses " + std::to_string(colours.size()) + " colours, at most " +
                 std::to_string(kIconColourLimit) + " allowed");
    }
    return image;
}

template <typename Loaded>
void SortById(std::vector<Loaded>& list) {
    std::sort(list.begin(), list.end(),
              [](const Loaded& a, const Loaded& b) { return a.id < b.id; });
}

}  // namespace

// Expects entries that passed ReadManifest, which has ruled out duplicate ids within a kind. The
// order after sorting is therefore fully determined by the ids.
Resources LoadResources(const Manifest& manifest, bool withFonts) {
    Resources out;
    for (const BitmapEntry& entry : manifest.bitmaps) {
        Image image = ReadBitmapSource(entry);
        if (entry.floor) {
            CheckFloorCorners(entry.source, image);
        }
        out.bitmaps.push_back({entry.id, entry.name, std::move(image)});
    }
    std::set<int> iconIds;
    for (const IconEntry& entry : manifest.icons) {
        out.icons.push_back(
            {entry.id,
             entry.name,
             {ReadIconImage(entry.source32, 32), ReadIconImage(entry.source16, 16)}});
        iconIds.insert(entry.id);
    }
    // Collected over all dialogs and handed to each font, whatever its role. A set drops the
    // repeats.
    std::set<std::uint32_t> dialogCharacters;
    for (const DialogEntry& entry : manifest.dialogs) {
        DialogTemplate tmpl = ReadDialogTemplate(entry.source);
        for (const DialogItem& item : tmpl.items) {
            // Reported at the item's line in the dialog source, where the wrong id stands, not at
            // the manifest line.
            if (item.kind == ItemKind::Icon && !iconIds.count(item.iconId)) {
                Fail(entry.source, item.line,
                     "icon " + std::to_string(item.iconId) + " is not in the manifest");
            }
            dialogCharacters.insert(item.text.begin(), item.text.end());
        }
        // The caption is optional; when there is one, its characters are needed in the fonts as
        // well.
        if (tmpl.caption) {
            dialogCharacters.insert(tmpl.caption->begin(), tmpl.caption->end());
        }
        // The template is moved from here, so its items and caption have to be read before this
        // line.
        out.dialogs.push_back({entry.id, entry.name, std::move(tmpl)});
    }
    if (withFonts) {
        for (const FontEntry& entry : manifest.fonts) {
            out.fonts.push_back({entry, RasterizeFont(entry, dialogCharacters)});
        }
    }
    SortById(out.bitmaps);
    SortById(out.icons);
    SortById(out.dialogs);
    return out;
}
