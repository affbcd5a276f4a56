/*
 * Turns the manifest text into typed entry lists, one line at a time, and stops at the first
 * fault. ReadManifest splits a line into fields, wraps them with their position in a LineReader
 * and hands that to the reader for the line's kind. The readers check the field count first and
 * then convert field by field, with LineReader raising faults that carry the file and line.
 * Uniqueness of ids, names and special font roles is checked in ReadManifest, because it depends
 * on earlier lines.
 */
#include "tools/rescomp/manifest.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "tools/rescomp/error.h"
#include "tools/rescomp/text_fields.h"

namespace fs = std::filesystem;

namespace {

// Whether path names a regular file; a name the system cannot even look up (too long, say)
// names none.
bool IsFile(const fs::path& path) {
    std::error_code ignored;
    // The overload with an error code reports a failed lookup as false instead of throwing, so the
    // caller can raise its own fault with the manifest line.
    return fs::is_regular_file(path, ignored);
}

// Far beyond the handheld's screen, yet small enough that a picture's pixels fit in memory.
constexpr int kLargestPictureSide = 4096;

// One manifest line with its position. Field 0 is the kind, so the values start at index 1. The
// accessors index without a bounds check; ExpectCount has to come before them.
struct LineReader {
    SourceLine where;
    std::vector<std::string> fields;

    // The qualified ::Fail reaches the free function; the bare name would call this member again.
    // As it does not return, the accessors need no error result.
    [[noreturn]] void Fail(const std::string& what) const { ::Fail(where.file, where.line, what); }

    // Both limits are inclusive and count the kind word too: a bitmap line with five values has
    // six fields, and the optional flag makes seven.
    void ExpectCount(std::size_t low, std::size_t high, const char* form) const {
        if (fields.size() < low || fields.size() > high) {
            Fail(std::string("expected: ") + form);
        }
    }

    // Both limits are inclusive. Text that is no integer and a number out of range give the same
    // message, which quotes the field as written.
    int Number(std::size_t index, const char* what, int low,
               int high = std::numeric_limits<int>::max()) const {
        std::optional<int> value = ParseInt(fields[index]);
        if (!value || *value < low || *value > high) {
            Fail(std::string("bad ") + what + " '" + fields[index] + "'");
        }
        return *value;
    }

    // Accepts letters, digits and underscores, with no digit in front: TILE_2 passes, 2_TILE and
    // TILE-2 do not.
    std::string Name(std::size_t index) const {
        const std::string& name = fields[index];
        bool ok = !name.empty();
        for (char c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold for bytes above 127.
            ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        }
        if (!ok || std::isdigit(static_cast<unsigned char>(name[0]))) {
            Fail("bad resource name '" + name + "'");
        }
        return name;
    }

    // A source file of one of the extensions, relative to the manifest's folder.
    fs::path SourceFile(const fs::path& folder, std::size_t index,
                        std::initializer_list<const char*> extensions) const {
        // The extension is tested before the disk is touched, so a wrong kind of file is reported
        // as that even when it is also missing.
        fs::path path = WithExtension(folder, index, extensions);
        if (!IsFile(path)) {
            Fail("missing file '" + fields[index] + "'");
        }
        return path;
    }

    fs::path FontFile(const fs::path& fontDir, std::size_t index) const {
        // Joining an absolute path to a folder would discard the folder, and a relative one could
        // lead out of it. Refusing the slash keeps the lookup directly in fontDir.
        if (fields[index].find('/') != std::string::npos) {
            Fail("font file '" + fields[index] + "' must be a plain file name");
        }
        fs::path path = WithExtension(fontDir, index, {".ttf"});
        if (!IsFile(path)) {
            Fail("missing font file '" + fields[index] + "' (looked for in " + fontDir.string() +
                 ")");
        }
        return path;
    }

    // Joins the field to the folder and insists on one of the listed extensions. The comparison is
    // exact, so with .pix allowed, A.PIX is refused.
    fs::path WithExtension(const fs::path& folder, std::size_t index,
                           std::initializer_list<const char*> extensions) const {
        fs::path path = folder / fields[index];
        bool known = false;
        for (const char* extension : extensions) {
            known = known || path.extension() == extension;
        }
        if (!known) {
            std::string list;
            for (const char* extension : extensions) {
                // The first extension stands alone and later ones are joined on, giving ".pix or
                // .svg".
                list += list.empty() ? extension : std::string(" or ") + extension;
            }
            Fail("'" + fields[index] + "' is not a " + list + " file");
        }
        return path;
    }
};

BitmapEntry ReadBitmap(const LineReader& in, const fs::path& folder) {
    in.ExpectCount(6, 7, "bitmap <id> <NAME> <width> <height> <source> [floor]");
    BitmapEntry entry;
    entry.where = in.where;
    entry.id = in.Number(1, "id", 1);
    entry.name = in.Name(2);
    // The bound also keeps the int index in Image::At in range: the last pixel of the largest
    // picture is 4095 * 4096 + 4095 = 16777215.
    entry.width = in.Number(3, "width", 1, kLargestPictureSide);
    entry.height = in.Number(4, "height", 1, kLargestPictureSide);
    entry.source = in.SourceFile(folder, 5, {".pix", ".svg"});
    // The count is 6 or 7 by now, so a seventh field is the flag, and a misspelt one is a fault
    // rather than being ignored.
    if (in.fields.size() == 7) {
        if (in.fields[6] != "floor") {
            in.Fail("unknown flag '" + in.fields[6] + "' (only 'floor')");
        }
        entry.floor = true;
    }
    return entry;
}

IconEntry ReadIcon(const LineReader& in, const fs::path& folder) {
    in.ExpectCount(5, 5, "icon <id> <NAME> <source32> <source16>");
    IconEntry entry;
    entry.where = in.where;
    entry.id = in.Number(1, "id", 1);
    entry.name = in.Name(2);
    // Icons take .pix sources only, one drawn for each of the two sizes; neither is scaled from
    // the other.
    entry.source32 = in.SourceFile(folder, 3, {".pix"});
    entry.source16 = in.SourceFile(folder, 4, {".pix"});
    return entry;
}

DialogEntry ReadDialog(const LineReader& in, const fs::path& folder) {
    in.ExpectCount(4, 4, "dialog <id> <NAME> <source>");
    DialogEntry entry;
    entry.where = in.where;
    entry.id = in.Number(1, "id", 1);
    entry.name = in.Name(2);
    entry.source = in.SourceFile(folder, 3, {".dlg"});
    return entry;
}

FontEntry ReadFont(const LineReader& in, const fs::path& fontDir) {
    // Fonts have no id and no name, so they do not pass through UniqueNames; the role takes the
    // place of both.
    in.ExpectCount(7, 7, "font <role> <ttf-file> <pixel-size> <height> <averageWidth> <weight>");
    FontEntry entry;
    entry.where = in.where;
    const std::string& role = in.fields[1];
    if (role == "system") {
        entry.role = FontRole::System;
    } else if (role == "dialog") {
        entry.role = FontRole::Dialog;
    } else if (role == "font") {
        entry.role = FontRole::Ordinary;
    } else {
        in.Fail("unknown font role '" + role + "' (system, dialog or font)");
    }
    entry.ttf = in.FontFile(fontDir, 2);
    entry.pixelSize = in.Number(3, "pixel size", 1);
    entry.height = in.Number(4, "height", 1);
    entry.averageWidth = in.Number(5, "average width", 1);
    entry.weight = in.Number(6, "weight", 1);
    // Tested apart from Number so that the message can state the permitted range.
    if (entry.weight > 1000) {
        in.Fail("bad weight '" + in.fields[6] + "' (1..1000)");
    }
    return entry;
}

// Ids must be unique within a kind, names across the whole manifest.
class UniqueNames {
 public:
    // Call once for each entry, in manifest order, so that the line reported is that of the first
    // use.
    void Check(const LineReader& in, const char* kind, int id, const std::string& name) {
        // The kind is part of the key, so bitmap 5 and icon 5 become "bitmap5" and "icon5" and can
        // coexist. When the key is taken, emplace leaves the old entry alone and returns it, which
        // supplies the earlier line.
        auto [it, fresh] = ids_.emplace(std::string(kind) + std::to_string(id), in.where.line);
        if (!fresh) {
            in.Fail(std::string(kind) + " id " + std::to_string(id) + " already used on line " +
                    std::to_string(it->second));
        }
        // No kind in this key: a bitmap and a dialog may not share a name.
        auto [named, freshName] = names_.emplace(name, in.where.line);
        if (!freshName) {
            in.Fail("name " + name + " already used on line " + std::to_string(named->second));
        }
    }

 private:
    std::map<std::string, int> ids_;
    std::map<std::string, int> names_;
};

}  // namespace

Manifest ReadManifest(const fs::path& file, const fs::path& fontDir) {
    std::ifstream stream(file);
    if (!stream) {
        Fail(file, 0, "cannot read the manifest");
    }
    Manifest manifest;
    manifest.file = file;
    // Empty for a manifest given as a bare file name; the sources are then looked up from the
    // current folder.
    fs::path folder = file.parent_path();
    UniqueNames unique;
    // Line of the first font with each special role. Lines count from 1, so 0 can mean none so
    // far.
    int systemLine = 0;
    int dialogLine = 0;
    std::string text;
    // The number advances on skipped lines as well, so reported positions match the file.
    for (int number = 1; std::getline(stream, text); ++number) {
        // Built before the split so that an unterminated quote can already be reported with its
        // position.
        LineReader in{{file, number}, {}};
        std::optional<std::vector<std::string>> fields = SplitFields(text);
        if (!fields) {
            in.Fail("unterminated quote");
        }
        in.fields = std::move(*fields);
        // A line that yields no fields is skipped. A manifest made up of such lines gives an empty
        // result, not a fault.
        if (in.fields.empty()) {
            continue;
        }
        const std::string& kind = in.fields[0];
        if (kind == "bitmap") {
            manifest.bitmaps.push_back(ReadBitmap(in, folder));
            unique.Check(in, "bitmap", manifest.bitmaps.back().id, manifest.bitmaps.back().name);
        } else if (kind == "icon") {
            manifest.icons.push_back(ReadIcon(in, folder));
            unique.Check(in, "icon", manifest.icons.back().id, manifest.icons.back().name);
        } else if (kind == "dialog") {
            manifest.dialogs.push_back(ReadDialog(in, folder));
            unique.Check(in, "dialog", manifest.dialogs.back().id, manifest.dialogs.back().name);
        } else if (kind == "font") {
            manifest.fonts.push_back(ReadFont(in, fontDir));
            FontRole role = manifest.fonts.back().role;
            // Picks the counter to check, with null for ordinary fonts, which may appear any
            // number of times. Having no system or dialog font at all is accepted here.
            int* seen = role == FontRole::System   ? &systemLine
                        : role == FontRole::Dialog ? &dialogLine
                                                   : nullptr;
            if (seen && *seen) {
                in.Fail("a second " + in.fields[1] + " font (the first is on line " +
                        std::to_string(*seen) + ")");
            }
            if (seen) {
                *seen = number;
            }
        } else {
            in.Fail("unknown resource kind '" + kind + "' (bitmap, icon, dialog or font)");
        }
    }
    return manifest;
}
