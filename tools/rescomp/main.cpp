// rescomp: compiles the game's resources (resources/manifest.txt) into one C++ source.
//
//   rescomp [--font-dir DIR] [--pack-pictures] OUT.cpp MANIFEST   the catalogue source
//   rescomp [--font-dir DIR] --contact-sheet OUT.png MANIFEST
//   rescomp [--font-dir DIR] --font-metrics MANIFEST   what each font really measures
//   rescomp [--font-dir DIR] --icon-set DIR MANIFEST   the program icon in the theme sizes
//   rescomp [--font-dir DIR] --web-icons DIR MANIFEST  the web page's icons, a maskable one too
//
// A fault in a source is reported as one line "FILE:LINE: what is wrong", exit status 2,
// and nothing is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/rescomp/catalog_writer.h"
#include "tools/rescomp/contact_sheet.h"
#include "tools/rescomp/error.h"
#include "tools/rescomp/icon_set.h"
#include "tools/rescomp/manifest.h"
#include "tools/rescomp/resources.h"

namespace fs = std::filesystem;

namespace {

// Shared by usage errors and faults in the sources, so a build script sees one status for either.
constexpr int kFaultExit = 2;
const char* const kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

enum class Mode { Catalogue, ContactSheet, FontMetrics, IconSet, WebIcons, WindowsIcon };

struct Options {
    Mode mode = Mode::Catalogue;
    fs::path fontDir = kDefaultFontDir;
    fs::path out;
    fs::path manifest;
    bool packPictures = false;
};

int Usage() {
    std::cerr << "usage: rescomp [--font-dir DIR] [--pack-pictures] OUT.cpp MANIFEST\n"
                 "       rescomp [--font-dir DIR] --contact-sheet OUT.png MANIFEST\n"
                 "       rescomp [--font-dir DIR] --font-metrics MANIFEST\n"
                 "       rescomp [--font-dir DIR] --icon-set DIR MANIFEST\n"
                 "       rescomp [--font-dir DIR] --web-icons DIR MANIFEST\n"
                 "       rescomp [--font-dir DIR] --windows-icon OUT.ico MANIFEST\n";
    return kFaultExit;
}

bool ParseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--font-dir" && i + 1 < args.size()) {
            options.fontDir = args[++i];
        } else if (args[i] == "--pack-pictures") {
            options.packPictures = true;
        } else if (args[i] == "--contact-sheet") {
            options.mode = Mode::ContactSheet;
        } else if (args[i] == "--icon-set") {
            options.mode = Mode::IconSet;
        } else if (args[i] == "--web-icons") {
            options.mode = Mode::WebIcons;
        } else if (args[i] == "--windows-icon") {
            options.mode = Mode::WindowsIcon;
        } else if (args[i] == "--font-metrics") {
            options.mode = Mode::FontMetrics;
        } else if (args[i].starts_with("--")) {
            return false;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (options.mode == Mode::FontMetrics) {
        if (positional.size() != 1) {
            return false;
        }
        options.manifest = positional[0];
        return true;
    }
    if (positional.size() != 2) {
        return false;
    }
    options.out = positional[0];
    options.manifest = positional[1];
    return true;
}

// Writes through a temporary file so that a failure leaves no half-written output.
void WriteCatalogFile(const Options& options, const Resources& resources) {
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (options.out.has_parent_path()) {
        fs::create_directories(options.out.parent_path());
    }
    // Appending to the whole name keeps the temporary file in the output's own folder, so the
    // rename below stays within one file system: out.cpp is written as out.cpp.partial.
    fs::path partial = options.out;
    partial += ".partial";
    {
        std::ofstream stream(partial, std::ios::binary);
        WriteCatalog(stream, resources, options.manifest, options.packPictures);
        // Flushing brings out write errors still held in the buffer. A stream that failed to open
        // is caught here too, since its failure state stays set through the writing.
        if (!stream.flush()) {
            Fail(partial, 0, "cannot write the catalogue");
        }
    }
    // The block above has closed the stream by now, so the complete file takes the place of an
    // earlier output in one step.
    fs::rename(partial, options.out);
}

// Measures straight from the manifest entries, without LoadResources, so no picture or dialog
// source is parsed. Each line begins with the manifest position of the font, in the same FILE:LINE
// form as the faults.
void PrintFontMetrics(const Manifest& manifest) {
    for (const FontEntry& entry : manifest.fonts) {
        RasterFont font = MeasureFont(entry);
        std::printf("%s:%d: %s at pixel size %d: height %d (ascent %d), average width %.2f\n",
                    entry.where.file.c_str(), entry.where.line, font.name.c_str(), entry.pixelSize,
                    font.cellHeight, font.ascent, font.averageAdvance);
    }
}

int Run(const Options& options) {
    Manifest manifest = ReadManifest(options.manifest, options.fontDir);
    switch (options.mode) {
        case Mode::FontMetrics:
            PrintFontMetrics(manifest);
            break;
        case Mode::ContactSheet:
            WriteContactSheet(options.out, LoadResources(manifest, false),
                              options.fontDir / "DejaVuSans.ttf");
            break;
        case Mode::IconSet:
            WriteIconSet(options.out, LoadResources(manifest, false));
            break;
        case Mode::WebIcons:
            WriteWebIcons(options.out, LoadResources(manifest, false));
            break;
        case Mode::WindowsIcon:
            WriteWindowsIcon(options.out, LoadResources(manifest, false));
            break;
        case Mode::Catalogue:
            WriteCatalogFile(options, LoadResources(manifest, true));
            break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        return Usage();
    }
    try {
        return Run(options);
    } catch (const ResourceError& error) {
        std::cerr << error.what() << "\n";
    } catch (const fs::filesystem_error& error) {
        std::cerr << "rescomp: " << error.what() << "\n";
    }
    return kFaultExit;
}
