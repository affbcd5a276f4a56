// The program icon for the desktop's icon themes: PNG files of every size a theme asks for,
// each a whole-number enlargement of the icon's pixel art, so the pixels stay sharp.
#pragma once

#include <filesystem>
#include <span>

#include "tools/rescomp/image.h"
#include "tools/rescomp/resources.h"

// The sizes installed under share/icons/hicolor.
constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

// The picture of `size` x `size`: the largest of the icon's images whose side divides size,
// each pixel made a square block. Throws ResourceError when no image fits.
Image ScaledIcon(const LoadedIcon& icon, int size);

// Writes DIR/NxN.png for every theme size, from the first icon of the resources.
void WriteIconSet(const std::filesystem::path& dir, const Resources& resources);

// The sizes of the Windows edition's icon file.
constexpr int kWindowsIconSizes[] = {16, 32, 48, 64, 256};

// Writes the program's icon for Windows (an .ico holding every size above, 32-bit pictures with
// their alpha), from the first icon of the resources.
void WriteWindowsIcon(const std::filesystem::path& file, const Resources& resources);
