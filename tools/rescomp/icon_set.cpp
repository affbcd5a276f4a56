/*
 * Writes the first icon as square PNG files, one for each theme size. WriteIconSet asks ScaledIcon
 * for every size in turn, and a size that no image fits ends the run with an exception.
 */
#include "tools/rescomp/icon_set.h"

#include <string>

#include "tools/rescomp/error.h"
#include "tools/rescomp/png_file.h"

Image ScaledIcon(const LoadedIcon& icon, int size) {
    for (const Image& image : icon.images) {  // largest first
        // The remainder also rules out images larger than the size, as 16 % 32 is 16. With images
        // of 32 and 16, size 48 passes over the 32 and enlarges the 16 by a factor of 3.
        if (image.width != image.height || size % image.width != 0) {
            continue;
        }
        const int factor = size / image.width;
        Image scaled{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                scaled.pixels[static_cast<std::size_t>(y) * size + x] =
                    image.At(x / factor, y / factor);
            }
        }
        return scaled;
    }
    throw ResourceError("rescomp: icon " + icon.name + " has no image that scales to " +
                        std::to_string(size) + " x " + std::to_string(size));
}

void WriteIconSet(const std::filesystem::path& dir, const Resources& resources) {
    if (resources.icons.empty()) {
        throw ResourceError("rescomp: the manifest holds no icon");
    }
    std::filesystem::create_directories(dir);
    for (int size : kThemeIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        WritePng(dir / name, ScaledIcon(resources.icons.front(), size), PngAlpha::Keep);
    }
}
