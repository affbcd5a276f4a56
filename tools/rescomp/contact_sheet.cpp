/*
 * Lays the loaded bitmaps and icons out as labelled tiles and writes them as a single PNG.
 * WriteContactSheet first makes a Tile for each bitmap and icon, then places the tiles in rows,
 * and allocates the sheet after that, because its height follows from the last row. LabelWriter
 * serves both ends of this path: Width helps to size a tile, and Draw later inks the same label
 * with the same font size and hinting, so the text fits the room kept for it.
 */
#include "tools/rescomp/contact_sheet.h"

#include <algorithm>
#include <freetype/freetype.h>
#include <string>
#include <vector>

#include "tools/rescomp/error.h"
#include "tools/rescomp/png_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScale = 3;
constexpr int kGap = 12;
constexpr int kLabelSize = 13;     // FreeType pixel size of the labels
constexpr int kLabelHeight = 18;   // room below each picture
constexpr int kSheetWidth = 2200;  // rows wrap here unless one picture is wider
constexpr std::uint32_t kBackground = 0xFF909090;
constexpr std::uint32_t kInk = 0xFF000000;

// The image pointers lead into the Resources given to WriteContactSheet, which must outlive the
// tile. The position stays 0, 0 until the rows are laid out.
struct Tile {
    std::string label;
    std::vector<const Image*> images;  // side by side
    int width = 0;                     // enlarged, labels excluded
    int height = 0;
    int x = 0, y = 0;
};

// Draws text with FreeType, blending ink onto the sheet.
class LabelWriter {
 public:
    explicit LabelWriter(const fs::path& font) {
        if (FT_Init_FreeType(&library_) != 0 ||
            FT_New_Face(library_, font.c_str(), 0, &face_) != 0) {
            Fail(font, 0, "cannot open the label font");
        }
        FT_Set_Pixel_Sizes(face_, 0, kLabelSize);
    }
    ~LabelWriter() {
        if (face_) {
            FT_Done_Face(face_);
        }
        FT_Done_FreeType(library_);
    }
    LabelWriter(const LabelWriter&) = delete;
    LabelWriter& operator=(const LabelWriter&) = delete;

    // Adds up the same advances that Draw steps by. FreeType gives them in 1/64 pixel, so 448
    // becomes 7. A character that fails to load adds nothing here and is skipped there.
    int Width(const std::string& text) {
        int pen = 0;
        for (char c : text) {
            if (FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_TARGET_LIGHT) == 0) {
                pen += static_cast<int>(face_->glyph->advance.x >> 6);
            }
        }
        return pen;
    }

    void Draw(Image& sheet, int x, int baseline, const std::string& text) {
        for (char c : text) {
            if (FT_Load_Char(face_, static_cast<unsigned char>(c),
                             FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
                continue;
            }
            const FT_Bitmap& bitmap = face_->glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    int px = x + face_->glyph->bitmap_left + static_cast<int>(col);
                    // bitmap_top counts upwards from the baseline while sheet rows count
                    // downwards, hence the subtraction: baseline 100 and bitmap_top 9 put the
                    // first row at 91.
                    int py = baseline - face_->glyph->bitmap_top + static_cast<int>(row);
                    // A px beyond the right edge would otherwise land in the next row of the
                    // array, and a bad py outside it.
                    if (px >= 0 && py >= 0 && px < sheet.width && py < sheet.height) {
                        Blend(sheet.pixels[py * sheet.width + px],
                              bitmap.buffer[row * bitmap.pitch + col]);
                    }
                }
            }
            x += static_cast<int>(face_->glyph->advance.x >> 6);
        }
    }

 private:
    // Mixes kInk over the pixel channel by channel, with coverage from 0 to 255. Adding 127 rounds
    // the division to the nearest value: a background channel of 144 under black ink at coverage
    // 128 gives (144 * 127 + 127) / 255 = 72.
    static void Blend(std::uint32_t& pixel, unsigned coverage) {
        std::uint32_t out = kOpaque;
        for (int shift = 0; shift <= 16; shift += 8) {
            unsigned under = (pixel >> shift) & 0xFF;
            unsigned ink = (kInk >> shift) & 0xFF;
            out |= ((ink * coverage + under * (255 - coverage) + 127) / 255) << shift;
        }
        pixel = out;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Does no clipping, so the caller must make the sheet large enough. Dividing by kScale repeats
// each source pixel: x of 0, 1 and 2 all read column 0.
void PlaceEnlarged(Image& sheet, const Image& image, int left, int top) {
    for (int y = 0; y < image.height * kScale; ++y) {
        for (int x = 0; x < image.width * kScale; ++x) {
            std::uint32_t pixel = image.At(x / kScale, y / kScale);
            if (pixel >> 24) {  // see-through icon pixels show the sheet
                sheet.pixels[(top + y) * sheet.width + left + x] = kOpaque | pixel;
            }
        }
    }
}

}  // namespace

void WriteContactSheet(const fs::path& out, const Resources& resources, const fs::path& labelFont) {
    LabelWriter labels(labelFont);
    std::vector<Tile> tiles;
    auto add = [&](int id, const std::string& name, std::vector<const Image*> images) {
        Tile tile{std::to_string(id) + " " + name, std::move(images)};
        for (const Image* image : tile.images) {
            // The gap is added once the tile has a width, so it falls between images and not
            // before the first: images 32 and 16 wide give 96, then 96 + 48 + 12 = 156.
            tile.width += image->width * kScale + (tile.width ? kGap : 0);
            tile.height = std::max(tile.height, image->height * kScale);
        }
        // A label wider than its pictures widens the tile, which keeps it from running into the
        // next label.
        tile.width = std::max(tile.width, labels.Width(tile.label));
        tiles.push_back(std::move(tile));
    };
    for (const LoadedBitmap& bitmap : resources.bitmaps) {
        add(bitmap.id, bitmap.name, {&bitmap.image});
    }
    for (const LoadedIcon& icon : resources.icons) {
        std::vector<const Image*> images;
        // Iterates by reference because the address is kept; a copy would be gone after each pass.
        for (const Image& image : icon.images) {
            images.push_back(&image);
        }
        add(icon.id, icon.name, std::move(images));
    }
    if (tiles.empty()) {
        throw ResourceError("rescomp: the manifest holds no bitmap or icon to show");
    }

    // Rows, left to right, wrapping at the sheet width.
    int sheetWidth = kSheetWidth;
    // PlaceEnlarged relies on this: the widest tile fits with a gap on both sides.
    for (const Tile& tile : tiles) {
        sheetWidth = std::max(sheetWidth, tile.width + 2 * kGap);
    }
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    for (Tile& tile : tiles) {
        // A row that already holds a tile wraps when the next would pass the right margin: at x
        // 1900 a tile 300 wide needs 2212, more than 2200.
        if (x > kGap && x + tile.width + kGap > sheetWidth) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        tile.x = x;
        tile.y = y;
        x += tile.width + kGap;
        rowHeight = std::max(rowHeight, tile.height);
    }
    // y is still the top of the last row, so that row's pictures, labels and bottom gap are added.
    Image sheet{sheetWidth, y + rowHeight + kLabelHeight + kGap, {}};
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, kBackground);
    for (const Tile& tile : tiles) {
        int left = tile.x;
        for (const Image* image : tile.images) {
            PlaceEnlarged(sheet, *image, left, tile.y);
            left += image->width * kScale + kGap;
        }
        // The baseline lies 13 pixels below the tile's own pictures, leaving 5 of the 18 label
        // pixels for descenders.
        labels.Draw(sheet, tile.x, tile.y + tile.height + kLabelSize, tile.label);
    }
    WritePng(out, sheet);
}
