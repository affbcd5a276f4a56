/*
 * Turns loaded bitmaps, icons, fonts and dialogs into C++ source text that defines them as
 * constant tables. For each kind, the data arrays go out first and then the table that points at
 * them, since the generated code must declare a name before using it. The helpers share no state
 * but the output stream; what ties them together is the generated names, built from "k" plus a
 * resource name or a font's index, which must match wherever they are spelled. Large pictures can
 * be stored packed, in which case code to unpack them at startup is written too. The catalog comes
 * after the four kinds and takes its pointers and counts from the same lists.
 */
#include "tools/rescomp/catalog_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rescomp/pixel_packer.h"

namespace {

// Smaller pictures (the sprites) stay unpacked even when pictures are packed.
constexpr std::size_t kSmallestPackedPicture = 4096;

// Writes numbers as an initializer list, a fixed count per line.
template <typename Number>
void WriteNumbers(std::ostream& out, const std::vector<Number>& numbers, const char* format,
                  int perLine) {
    // Room for the longest text the formats here give: ten characters, for 0x%08X or a 32-bit %u,
    // and the terminator.
    char text[16];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The cast makes a byte print as a number and gives the variadic call the unsigned
        // argument that both formats expect.
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(numbers[i]));
        out << (i % perLine == 0 ? "\n    " : " ") << text << ",";
    }
    out << "\n";
}

void WritePixels(std::ostream& out, const std::string& name,
                 const std::vector<std::uint32_t>& pixels) {
    out << "const std::uint32_t " << name << "[] = {";
    WriteNumbers(out, pixels, "0x%08X", 8);
    out << "};\n\n";
}

// Non-ASCII and control characters become \U with exactly eight digits, so U+00E9 is written
// \U000000E9. The fixed length keeps a following character such as 'A' from being read as part of
// the escape, as it would be after \x.
std::string WideLiteral(const std::u32string& text) {
    std::string literal = "L\"";
    for (char32_t c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            literal += static_cast<char>(c);
        } else {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(c));
            literal += escape;
        }
    }
    return literal + "\"";
}

// Only quotes and backslashes are escaped; other bytes are copied as they are, so the text must
// not contain a line break.
std::string CString(const std::string& text) {
    std::string literal = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
        }
        literal += c;
    }
    return literal + "\"";
}

// Gives two initializers at once, pointer and count: "kIcons, 3" for three icons, "nullptr, 0" for
// none. The writers emit no array for an empty list, so its name must not appear.
template <typename List>
std::string ListOrNull(const List& list, const std::string& name) {
    return list.empty() ? "nullptr, 0" : name + ", " + std::to_string(list.size());
}

// The array writer and the unpacking writer both ask this, so they agree on which pictures have a
// Packed array. The limit is inclusive: 64 by 64 is 4096 pixels and is packed.
bool Packed(const LoadedBitmap& bitmap, bool packPictures) {
    return packPictures && bitmap.image.pixels.size() >= kSmallestPackedPicture;
}

// A packed picture: its packed bytes, and room for its pixels, filled as the program starts.
void WritePackedPixels(std::ostream& out, const std::string& name,
                       const std::vector<std::uint32_t>& pixels) {
    // The pixel array has the same name as an unpacked picture's, so kBitmaps can refer to either
    // kind alike. It is not const because it is filled at run time.
    out << "std::uint32_t " << name << "Pixels[" << pixels.size() << "];\n\n"
        << "const std::uint8_t " << name << "Packed[] = {";
    WriteNumbers(out, PackPixels(pixels), "%u", 24);
    out << "};\n\n";
}

// Unpacks the packed pictures before main; a build whose pictures do not unpack stops there.
void WriteUnpacking(std::ostream& out, const std::vector<LoadedBitmap>& bitmaps,
                    bool packPictures) {
    // Starting from true lets each picture add one && term, and leaves a valid function when none
    // is large enough to pack. The first failure skips the rest.
    out << "bool UnpackPictures() {\n    return true";
    for (const LoadedBitmap& bitmap : bitmaps) {
        if (Packed(bitmap, packPictures)) {
            const std::string name = "k" + bitmap.name;
            out << " &&\n           UnpackPixels(" << name << "Packed, sizeof " << name
                << "Packed, " << name << "Pixels, " << bitmap.image.pixels.size() << ")";
        }
    }
    // abort returns void, so the comma supplies the bool that || needs. The constant exists for
    // its initializer, hence maybe_unused.
    out << ";\n}\n\n"
        << "[[maybe_unused]] const bool kPicturesUnpacked = UnpackPictures() || "
           "(std::abort(), false);\n\n";
}

void WriteBitmaps(std::ostream& out, const std::vector<LoadedBitmap>& bitmaps, bool packPictures) {
    for (const LoadedBitmap& bitmap : bitmaps) {
        std::vector<std::uint32_t> rgb;
        for (std::uint32_t pixel : bitmap.image.pixels) {
            // Clears the top byte, so 0xFF123456 is stored as 0x00123456. Icon pixels keep all 32
            // bits.
            rgb.push_back(pixel & 0xFFFFFF);
        }
        if (Packed(bitmap, packPictures)) {
            WritePackedPixels(out, "k" + bitmap.name, rgb);
        } else {
            WritePixels(out, "k" + bitmap.name + "Pixels", rgb);
        }
    }
    if (packPictures) {
        WriteUnpacking(out, bitmaps, packPictures);
    }
    if (bitmaps.empty()) {
        return;
    }
    out << "const BitmapResource kBitmaps[] = {\n";
    for (const LoadedBitmap& bitmap : bitmaps) {
        out << "    {" << bitmap.id << ", " << CString(bitmap.name) << ", " << bitmap.image.width
            << ", " << bitmap.image.height << ", k" << bitmap.name << "Pixels},\n";
    }
    out << "};\n\n";
}

// The bitmaps by id, up to the largest id that a table of pointers holds well; ids beyond are
// only in the list.
void WriteBitmapsById(std::ostream& out, const std::vector<LoadedBitmap>& bitmaps) {
    // The limit is itself indexed, so the table has at most 65,537 entries.
    constexpr int kLargestIndexedId = 1 << 16;
    std::vector<int> byId;  // the position in kBitmaps, or -1
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const int id = bitmaps[i].id;
        if (id < 0 || id > kLargestIndexedId) {
            continue;
        }
        if (static_cast<std::size_t>(id) >= byId.size()) {
            // Ids skipped over are filled with -1 and come out as nullptr. Ids 2 and 5 give six
            // entries, with pointers at 2 and 5.
            byId.resize(static_cast<std::size_t>(id) + 1, -1);
        }
        // When two bitmaps share an id, the first in the list keeps the entry.
        if (byId[id] < 0) {
            byId[id] = static_cast<int>(i);
        }
    }
    // C++ has no zero-length arrays, so with nothing to index one nullptr is written, while
    // kBitmapIdLimit still says 0. Otherwise the limit is one past the largest indexed id.
    out << "const BitmapResource* const kBitmapsById[" << std::max<std::size_t>(byId.size(), 1)
        << "] = {";
    for (std::size_t id = 0; id < std::max<std::size_t>(byId.size(), 1); ++id) {
        out << (id % 6 == 0 ? "\n    " : " ");
        if (id < byId.size() && byId[id] >= 0) {
            out << "&kBitmaps[" << byId[id] << "],";
        } else {
            out << "nullptr,";
        }
    }
    out << "\n};\n"
        << "const int kBitmapIdLimit = " << byId.size() << ";\n";
}

void WriteIcons(std::ostream& out, const std::vector<LoadedIcon>& icons) {
    for (const LoadedIcon& icon : icons) {
        // Each image gets its own numbered pixel array, and the Images table below must use the
        // same numbers.
        for (std::size_t i = 0; i < icon.images.size(); ++i) {
            WritePixels(out, "k" + icon.name + "Pixels" + std::to_string(i), icon.images[i].pixels);
        }
        out << "const IconImage k" << icon.name << "Images[] = {\n";
        for (std::size_t i = 0; i < icon.images.size(); ++i) {
            out << "    {" << icon.images[i].width << ", " << icon.images[i].height << ", k"
                << icon.name << "Pixels" << i << "},\n";
        }
        out << "};\n\n";
    }
    if (icons.empty()) {
        return;
    }
    out << "const IconResource kIcons[] = {\n";
    for (const LoadedIcon& icon : icons) {
        out << "    {" << icon.id << ", " << CString(icon.name) << ", k" << icon.name << "Images, "
            << icon.images.size() << "},\n";
    }
    out << "};\n\n";
}

void WriteFonts(std::ostream& out, const std::vector<LoadedFont>& fonts) {
    // Arrays are named by the font's position, so a font name need not be a valid identifier or
    // unique.
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const RasterFont& raster = fonts[f].raster;
        std::vector<std::uint8_t> coverage;
        out << "// " << raster.name << ": pixel size " << fonts[f].entry.pixelSize
            << ", measured average width " << raster.averageAdvance << "\n";
        out << "const GlyphResource kFont" << f << "Glyphs[] = {\n";
        for (const Glyph& glyph : raster.glyphs) {
            out << "    {" << glyph.codepoint << ", " << glyph.left << ", " << glyph.top << ", "
                << glyph.width << ", " << glyph.height << ", " << glyph.advance << ", "
                << coverage.size() << "},\n";
            coverage.insert(coverage.end(), glyph.coverage.begin(), glyph.coverage.end());
        }
        out << "};\n\n";
        coverage.push_back(0);  // never empty, even for a font of blank glyphs
        out << "const std::uint8_t kFont" << f << "Coverage[] = {";
        WriteNumbers(out, coverage, "%u", 24);
        out << "};\n\n";
    }
    if (fonts.empty()) {
        return;
    }
    out << "const FontResource kFonts[] = {\n";
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const FontEntry& entry = fonts[f].entry;
        const RasterFont& raster = fonts[f].raster;
        out << "    {" << CString(raster.name) << ", " << entry.height << ", " << entry.averageWidth
            << ", " << entry.weight << ", " << raster.ascent << ", "
            << (entry.role == FontRole::System ? "true" : "false") << ", "
            << (entry.role == FontRole::Dialog ? "true" : "false") << ", kFont" << f << "Glyphs, "
            << raster.glyphs.size() << ", kFont" << f << "Coverage},\n";
    }
    out << "};\n\n";
}

const char* KindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::Icon:
            return "DialogItemKind::Icon";
        case ItemKind::Static:
            return "DialogItemKind::Static";
        case ItemKind::Button:
            return "DialogItemKind::Button";
    }
    return "";
}

void WriteDialogs(std::ostream& out, const std::vector<LoadedDialog>& dialogs) {
    for (const LoadedDialog& dialog : dialogs) {
        // No array is written for a dialog without items; ListOrNull puts nullptr and 0 in its
        // entry below.
        if (dialog.tmpl.items.empty()) {
            continue;
        }
        out << "const DialogItemResource k" << dialog.name << "Items[] = {\n";
        for (const DialogItem& item : dialog.tmpl.items) {
            out << "    {" << KindName(item.kind) << ", " << item.id << ", " << item.x << ", "
                << item.y << ", " << item.cx << ", " << item.cy << ", "
                << (item.kind == ItemKind::Icon ? "nullptr" : WideLiteral(item.text)) << ", "
                << item.iconId << "},\n";
        }
        out << "};\n\n";
    }
    if (dialogs.empty()) {
        return;
    }
    out << "const DialogResource kDialogs[] = {\n";
    for (const LoadedDialog& dialog : dialogs) {
        const DialogTemplate& t = dialog.tmpl;
        std::string style;
        // Styles are written by name, joined as in "A | B", so the generated file's headers must
        // define them. No styles gives 0.
        for (const std::string& name : t.styleNames) {
            style += (style.empty() ? "" : " | ") + name;
        }
        out << "    {" << dialog.id << ", " << CString(dialog.name) << ",\n     {"
            << (style.empty() ? "0" : style) << ", " << t.x << ", " << t.y << ", " << t.cx << ", "
            << t.cy << ", " << (t.fontName ? WideLiteral(*t.fontName) : "nullptr") << ", "
            << t.pointSize << ", " << (t.caption ? WideLiteral(*t.caption) : "nullptr") << ", "
            << ListOrNull(t.items, "k" + dialog.name + "Items") << "}},\n";
    }
    out << "};\n\n";
}

}  // namespace

void WriteCatalog(std::ostream& out, const Resources& resources,
                  const std::filesystem::path& manifestFile, bool packPictures) {
    out << "// Written by the resource compiler from " << manifestFile.filename().string()
        << "; edit the sources, not this file.\n"
        << "#include <cstdint>\n"
        << (packPictures ? "#include <cstdlib>\n" : "") << "\n"
        << (packPictures ? "#include \"platform/packed_pixels.h\"\n" : "")
        << "#include \"platform/resource_catalog.h\"\n"
        << "#include \"platform/types.h\"\n\n"
        << "namespace {\n\n";
    WriteBitmaps(out, resources.bitmaps, packPictures);
    WriteIcons(out, resources.icons);
    WriteFonts(out, resources.fonts);
    WriteDialogs(out, resources.dialogs);
    // The tables stay private to the generated file; the catalog is defined outside the unnamed
    // namespace and points into it.
    out << "}  // namespace\n\n"
        << "const ResourceCatalog kResourceCatalog = {\n"
        << "    " << ListOrNull(resources.bitmaps, "kBitmaps") << ",\n"
        << "    " << ListOrNull(resources.icons, "kIcons") << ",\n"
        << "    " << ListOrNull(resources.fonts, "kFonts") << ",\n"
        << "    " << ListOrNull(resources.dialogs, "kDialogs") << ",\n"
        << "};\n\n";
    // Must follow WriteBitmaps, as its entries are addresses in kBitmaps by list position.
    WriteBitmapsById(out, resources.bitmaps);
}
