/*
 * Parses a dialog template into a DialogTemplate and stops at the first fault, reported with its
 * file and, where one fits, its line. ReadDialogTemplate splits each line into fields and wraps
 * them in a Line, whose checks turn single fields into numbers or text; ReadItem applies the same
 * checks to controls. The 'dialog' line must come before the other keywords, but 'style' and
 * 'font' may follow in either order, so whether they agree is tested after the last line.
 */
#include "tools/rescomp/dialog_template.h"

#include <fstream>
#include <limits>
#include <map>

#include "tools/rescomp/error.h"
#include "tools/rescomp/text_fields.h"

namespace {

// Positions and sizes fit a template's 16-bit fields, so that converting them to pixels
// cannot overflow.
constexpr int kLargestUnits = 32767;

// The style names a template may use, with the values the platform gives them.
const std::map<std::string, std::uint32_t> kStyles = {
    {"WS_POPUP", 0x80000000}, {"WS_VISIBLE", 0x10000000}, {"WS_SYSMENU", 0x00080000},
    {"DS_MODALFRAME", 0x80},  {"DS_SETFONT", 0x40},
};

// Holds the path by reference, so it must not outlive the caller's path. Field 0 is the keyword.
// Number and Text index the fields unchecked, so ExpectCount, or a loop over the size, has to come
// first.
struct Line {
    const std::filesystem::path& file;
    int number;
    std::vector<std::string> fields;

    // The leading :: is needed: inside the struct, plain Fail would find this one-argument member.
    [[noreturn]] void Fail(const std::string& what) const { ::Fail(file, number, what); }

    void ExpectCount(std::size_t count, const char* form) const {
        if (fields.size() != count) {
            Fail(std::string("expected: ") + form);
        }
    }

    // Both bounds are inclusive. A field that does not parse and one out of range get the same
    // message.
    int Number(std::size_t index, int low, int high = std::numeric_limits<int>::max()) const {
        std::optional<int> value = ParseInt(fields[index]);
        if (!value || *value < low || *value > high) {
            Fail("bad number '" + fields[index] + "'");
        }
        return *value;
    }

    std::u32string Text(std::size_t index) const {
        std::optional<std::u32string> text = DecodeUtf8(fields[index]);
        if (!text) {
            Fail("text is not valid UTF-8");
        }
        // The check runs on decoded codepoints, so a tab or line feed is refused while codes from
        // 128 up pass.
        for (char32_t c : *text) {
            if (c < 32 || c == 127) {
                Fail("text holds a control character");
            }
        }
        return *text;
    }
};

// Checks the count first, since field 6 is read below. Positions may be 0 but sizes must be at
// least 1, and -1 is the lowest id taken. Repeated ids are not looked for here, nor is iconId
// matched to an icon.
DialogItem ReadItem(const Line& in, ItemKind kind) {
    in.ExpectCount(7, kind == ItemKind::Icon ? "icon <id> x y cx cy <iconId>"
                                             : "static|button <id> x y cx cy \"<text>\"");
    DialogItem item;
    item.line = in.number;
    item.kind = kind;
    item.id = in.Number(1, -1);
    item.x = in.Number(2, 0, kLargestUnits);
    item.y = in.Number(3, 0, kLargestUnits);
    item.cx = in.Number(4, 1, kLargestUnits);
    item.cy = in.Number(5, 1, kLargestUnits);
    if (kind == ItemKind::Icon) {
        item.iconId = in.Number(6, 1);
    } else {
        item.text = in.Text(6);
    }
    return item;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow: 0xC3 >> 5 is 6, so one. A
        // continuation byte in lead position, such as 0xA9, matches no pattern and gives -1.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // The last byte of the sequence must lie inside the text: a lone 0xC3 gives 0 + 1 >= 1 and
        // is refused. Testing for -1 first keeps it from being cast to a huge unsigned value.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            return std::nullopt;
        }
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. For
        // C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t lowest[] = {0, 0x80, 0x800, 0x10000};
        // Well-formed bits can still be invalid: C0 80 decodes to 0, which needs no second byte,
        // so it falls below the lowest value for its length. Surrogates and values above 0x10FFFF
        // are refused too.
        if (c < lowest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

DialogTemplate ReadDialogTemplate(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        Fail(file, 0, "cannot read the dialog template");
    }
    DialogTemplate dialog;
    // Both line numbers double as flags: counting starts at 1, so 0 means the keyword has not been
    // seen.
    int dialogLine = 0;
    int styleLine = 0;
    int number = 0;
    std::string text;
    while (std::getline(stream, text)) {
        ++number;
        std::optional<std::vector<std::string>> fields = SplitFields(text);
        // Made before the fields are checked, so that an unterminated quote can be reported with
        // its line.
        Line in{file, number, {}};
        if (!fields) {
            in.Fail("unterminated quote");
        }
        in.fields = std::move(*fields);
        // Skipped after the line was counted, so later errors still give the right number.
        if (in.fields.empty()) {
            continue;
        }
        const std::string& keyword = in.fields[0];
        if (keyword != "dialog" && dialogLine == 0) {
            in.Fail("expected 'dialog x y cx cy' first");
        }
        if (keyword == "dialog") {
            if (dialogLine != 0) {
                in.Fail("a second 'dialog' line (the first is line " + std::to_string(dialogLine) +
                        ")");
            }
            in.ExpectCount(5, "dialog x y cx cy");
            dialog.x = in.Number(1, 0, kLargestUnits);
            dialog.y = in.Number(2, 0, kLargestUnits);
            dialog.cx = in.Number(3, 1, kLargestUnits);
            dialog.cy = in.Number(4, 1, kLargestUnits);
            dialogLine = number;
        } else if (keyword == "style") {
            if (styleLine != 0) {
                in.Fail("a second 'style' line");
            }
            // A repeated name leaves the bits as they are but enters styleNames twice. A bare
            // 'style' sets nothing, yet still counts as the one style line.
            for (std::size_t i = 1; i < in.fields.size(); ++i) {
                auto style = kStyles.find(in.fields[i]);
                if (style == kStyles.end()) {
                    in.Fail("unknown style '" + in.fields[i] + "'");
                }
                dialog.style |= style->second;
                dialog.styleNames.push_back(style->first);
            }
            styleLine = number;
        } else if (keyword == "font") {
            if (dialog.fontName) {
                in.Fail("a second 'font' line");
            }
            in.ExpectCount(3, "font \"<name>\" <points>");
            dialog.fontName = in.Text(1);
            dialog.pointSize = in.Number(2, 1);
        } else if (keyword == "caption") {
            // Tests for presence, not for text, so an empty caption also counts as the first one.
            if (dialog.caption) {
                in.Fail("a second 'caption' line");
            }
            in.ExpectCount(2, "caption \"<text>\"");
            dialog.caption = in.Text(1);
        } else if (keyword == "icon") {
            dialog.items.push_back(ReadItem(in, ItemKind::Icon));
        } else if (keyword == "static") {
            dialog.items.push_back(ReadItem(in, ItemKind::Static));
        } else if (keyword == "button") {
            dialog.items.push_back(ReadItem(in, ItemKind::Button));
        } else {
            in.Fail("unknown line '" + keyword + "'");
        }
    }
    if (dialogLine == 0) {
        Fail(file, 0, "no 'dialog x y cx cy' line");
    }
    bool setFont = (dialog.style & kStyles.at("DS_SETFONT")) != 0;
    // Faults both ways: the style bit without a font, and a font without the bit. If no 'style'
    // line exists, the error points at the 'dialog' line.
    if (setFont != dialog.fontName.has_value()) {
        Fail(file, styleLine ? styleLine : dialogLine,
             setFont ? "DS_SETFONT without a 'font' line" : "a 'font' line needs DS_SETFONT");
    }
    return dialog;
}
