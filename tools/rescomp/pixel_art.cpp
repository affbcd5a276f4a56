/*
 * Parses a text picture into pixels with a small state machine that moves from the start to the
 * palette to the pixel rows and never goes back. Palette lines fill a 256-entry table indexed by
 * the key's byte, and each character of a row is looked up there and appended. A key therefore has
 * to be defined before the rows. The first fault ends the reading with its line number, so a
 * returned image has exactly width * height pixels.
 */
#include "tools/rescomp/pixel_art.h"

#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>

#include "tools/rescomp/error.h"
#include "tools/rescomp/text_fields.h"

namespace {

// Gives a full ARGB value, or nothing for text that is not a colour here. Transparent is 0, which
// differs from black, 0xFF000000, by its alpha.
std::optional<std::uint32_t> ParseColour(std::string_view text, bool allowTransparent) {
    if (text == "transparent") {
        return allowTransparent ? std::optional<std::uint32_t>(0) : std::nullopt;
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    for (char c : text) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up four bits. Six digits fill 24 bits and leave the
        // top byte free for the alpha: 66FF66 ends as 0xFF66FF66.
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return kOpaque | rgb;
}

std::string Quoted(char key) {
    return std::string("'") + key + "'";
}

}  // namespace

Image ReadPixelArt(const std::filesystem::path& file, int width, int height,
                   bool allowTransparent) {
    std::ifstream stream(file);
    if (!stream) {
        Fail(file, 0, "cannot read the picture");
    }
    enum class Section { Start, Palette, Pixels } section = Section::Start;
    // The optional tells a key that was never defined from one defined as transparent, whose value
    // is 0.
    std::array<std::optional<std::uint32_t>, 256> palette;
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    int rows = 0;
    int number = 0;
    std::string text;
    while (std::getline(stream, text)) {
        ++number;
        std::string_view line = StripComment(text);
        if (line.empty()) {
            continue;
        }
        if (section == Section::Start) {
            if (line != "palette") {
                Fail(file, number, "expected the line 'palette'");
            }
            section = Section::Palette;
        } else if (section == Section::Palette) {
            // Tested before the line is taken as a palette entry. A key line cannot be mistaken
            // for it, because its second character must be blank.
            if (line == "pixels") {
                section = Section::Pixels;
                continue;
            }
            // Unsigned, so that bytes above 127 index the upper half of the table instead of
            // giving a negative index.
            unsigned char key = static_cast<unsigned char>(line[0]);
            // The length test comes first and makes line[1] valid: a key, a blank and at least one
            // character of colour.
            if (line.size() < 3 || std::isspace(key) || !std::isspace((unsigned char)line[1])) {
                Fail(file, number, "expected a palette line '<key> <RRGGBB>' or 'pixels'");
            }
            // Position 1 is known to be blank, so the search from there skips the gap, however
            // wide, to the colour.
            std::string_view value = line.substr(line.find_first_not_of(" \t", 1));
            std::optional<std::uint32_t> colour = ParseColour(value, allowTransparent);
            if (!colour) {
                Fail(file, number,
                     value == "transparent"
                         ? "transparent is only allowed in icons"
                         : "bad colour '" + std::string(value) + "' (RRGGBB in hex)");
            }
            if (palette[key]) {
                Fail(file, number, "palette key " + Quoted(line[0]) + " defined twice");
            }
            palette[key] = colour;
        } else {
            // Checked before the width, so a surplus line is reported as one row too many whatever
            // its length. It also means the final count can only be too low.
            if (rows == height) {
                Fail(file, number, "more than the " + std::to_string(height) + " rows expected");
            }
            if (static_cast<int>(line.size()) != width) {
                Fail(file, number,
                     "row is " + std::to_string(line.size()) + " pixels wide, expected " +
                         std::to_string(width));
            }
            for (char c : line) {
                const std::optional<std::uint32_t>& colour = palette[static_cast<unsigned char>(c)];
                if (!colour) {
                    Fail(file, number, "unknown palette key " + Quoted(c));
                }
                image.pixels.push_back(*colour);
            }
            ++rows;
        }
    }
    // Catches an empty file and one that ends inside the palette. The number is that of the last
    // line read, or 0 if there was none.
    if (section != Section::Pixels) {
        Fail(file, number, "no 'pixels' line");
    }
    if (rows != height) {
        Fail(file, number, std::to_string(rows) + " rows, expected " + std::to_string(height));
    }
    return image;
}
