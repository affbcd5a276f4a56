// The manifest: which resources the program holds and where their sources are.
//
//   bitmap <id> <NAME> <width> <height> <source> [floor]
//   icon   <id> <NAME> <source32> <source16>
//   dialog <id> <NAME> <source>
//   font   <role> <ttf-file> <pixel-size> <height> <averageWidth> <weight>
//
// Source paths are relative to the manifest's folder; font files are looked up in the font
// folder. Every file named must exist. A bitmap is at most 4096 pixels on a side.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SourceLine {
    std::filesystem::path file;
    int line = 0;
};

struct BitmapEntry {
    SourceLine where;
    int id = 0;
    std::string name;
    int width = 0;
    int height = 0;
    std::filesystem::path source;
    bool floor = false;
};

struct IconEntry {
    SourceLine where;
    int id = 0;
    std::string name;
    std::filesystem::path source32;
    std::filesystem::path source16;
};

struct DialogEntry {
    SourceLine where;
    int id = 0;
    std::string name;
    std::filesystem::path source;
};

enum class FontRole { System, Dialog, Ordinary };

struct FontEntry {
    SourceLine where;
    FontRole role = FontRole::Ordinary;
    std::filesystem::path ttf;
    int pixelSize = 0;
    int height = 0;
    int averageWidth = 0;
    int weight = 0;
};

struct Manifest {
    std::filesystem::path file;
    std::vector<BitmapEntry> bitmaps;
    std::vector<IconEntry> icons;
    std::vector<DialogEntry> dialogs;
    std::vector<FontEntry> fonts;
};

Manifest ReadManifest(const std::filesystem::path& file, const std::filesystem::path& fontDir);
