// The program icon for the desktop's icon themes: PNG files of every size a theme asks for,
// each a whole-number enlargement of the icon's pixel art, so the pixels stay sharp.
#pragma once

#include <cstdint>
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

// The web page's icons: its favicon and the installed app's, as icon-N.png.
constexpr int kWebIconSizes[] = {32, 192, 512};
// The app's maskable icon, icon-maskable.png: kMaskableSize square on the title picture's red,
// the icon enlarged to kMaskableIconSize in its middle, whole within the safe zone (the circle
// of 80% of the side) that every mask keeps.
constexpr int kMaskableSize = 512;
constexpr int kMaskableIconSize = 288;
constexpr std::uint32_t kMaskableBackground = 0xFF8A1410;

// Writes the web page's icons into DIR, from the first icon of the resources.
void WriteWebIcons(const std::filesystem::path& dir, const Resources& resources);

// The sizes of the Windows edition's icon file.
constexpr int kWindowsIconSizes[] = {16, 32, 48, 64, 256};

// Writes the program's icon for Windows (an .ico holding every size above, 32-bit pictures with
// their alpha), from the first icon of the resources.
void WriteWindowsIcon(const std::filesystem::path& file, const Resources& resources);
