// Every resource of a manifest, read from its sources and checked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/rescomp/dialog_template.h"
#include "tools/rescomp/font_raster.h"
#include "tools/rescomp/image.h"
#include "tools/rescomp/manifest.h"

struct LoadedBitmap {
    int id;
    std::string name;
    Image image;  // opaque
};

struct LoadedIcon {
    int id;
    std::string name;
    std::vector<Image> images;  // largest first
};

struct LoadedFont {
    FontEntry entry;
    RasterFont raster;
};

struct LoadedDialog {
    int id;
    std::string name;
    DialogTemplate tmpl;
};

struct Resources {
    std::vector<LoadedBitmap> bitmaps;  // each kind sorted by id
    std::vector<LoadedIcon> icons;
    std::vector<LoadedFont> fonts;  // in manifest order
    std::vector<LoadedDialog> dialogs;
};

constexpr std::uint32_t kFloorGreen = 0x66FF66;
constexpr int kIconColourLimit = 16;

// Fonts are rasterized only when `withFonts` (the contact sheet needs none).
Resources LoadResources(const Manifest& manifest, bool withFonts);
