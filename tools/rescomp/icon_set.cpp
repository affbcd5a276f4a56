#include "tools/rescomp/icon_set.h"

#include <fstream>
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

namespace {

// The icon's pixel over the background: the pixel art's alpha decides.
std::uint32_t Over(std::uint32_t pixel, std::uint32_t background) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t front = pixel >> shift & 0xFF;
        const std::uint32_t back = background >> shift & 0xFF;
        out |= ((front * alpha + back * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void WriteWebIcons(const std::filesystem::path& dir, const Resources& resources) {
    if (resources.icons.empty()) {
        throw ResourceError("rescomp: the manifest holds no icon");
    }
    std::filesystem::create_directories(dir);
    const LoadedIcon& icon = resources.icons.front();
    for (int size : kWebIconSizes) {
        WritePng(dir / ("icon-" + std::to_string(size) + ".png"), ScaledIcon(icon, size),
                 PngAlpha::Keep);
    }
    const Image scaled = ScaledIcon(icon, kMaskableIconSize);
    Image maskable{kMaskableSize, kMaskableSize,
                   std::vector<std::uint32_t>(kMaskableSize * kMaskableSize, kMaskableBackground)};
    constexpr int kMargin = (kMaskableSize - kMaskableIconSize) / 2;
    for (int y = 0; y < kMaskableIconSize; ++y) {
        for (int x = 0; x < kMaskableIconSize; ++x) {
            std::uint32_t& pixel =
                maskable
                    .pixels[static_cast<std::size_t>(y + kMargin) * kMaskableSize + x + kMargin];
            pixel = Over(scaled.At(x, y), kMaskableBackground);
        }
    }
    WritePng(dir / "icon-maskable.png", maskable, PngAlpha::Keep);
}

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// One image of an icon file: a bitmap header of twice the height (the picture, then its
// mask), the pixels bottom row first as BGRA, and the mask of one bit a pixel, all clear (the
// alpha decides).
std::vector<std::uint8_t> IconBitmap(const Image& image) {
    std::vector<std::uint8_t> out;
    constexpr std::uint32_t kHeaderSize = 40;
    PutLittleEndian(out, kHeaderSize, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(image.width), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(image.height * 2), 4);
    PutLittleEndian(out, 1, 2);   // planes
    PutLittleEndian(out, 32, 2);  // bits a pixel
    for (int i = 0; i < 6; ++i) {
        PutLittleEndian(out, 0, 4);  // no compression, sizes and colours left to the reader
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            PutLittleEndian(out, image.At(x, y), 4);  // 0xAARRGGBB is B, G, R, A in memory
        }
    }
    const std::size_t maskRow = static_cast<std::size_t>((image.width + 31) / 32) * 4;
    out.insert(out.end(), maskRow * static_cast<std::size_t>(image.height), 0);
    return out;
}

}  // namespace

void WriteWindowsIcon(const std::filesystem::path& file, const Resources& resources) {
    if (resources.icons.empty()) {
        throw ResourceError("rescomp: the manifest holds no icon");
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : kWindowsIconSizes) {
        images.push_back(IconBitmap(ScaledIcon(resources.icons.front(), size)));
    }
    std::vector<std::uint8_t> out;
    PutLittleEndian(out, 0, 2);  // reserved
    PutLittleEndian(out, 1, 2);  // an icon
    PutLittleEndian(out, static_cast<std::uint32_t>(images.size()), 2);
    constexpr std::uint32_t kDirectorySize = 6;
    constexpr std::uint32_t kEntrySize = 16;
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kWindowsIconSizes[i];
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 means 256
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);
        PutLittleEndian(out, 1, 2);
        PutLittleEndian(out, 32, 2);
        PutLittleEndian(out, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLittleEndian(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::vector<std::uint8_t>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    if (!stream.flush()) {
        throw ResourceError("rescomp: " + file.string() + ": cannot write the icon");
    }
}
