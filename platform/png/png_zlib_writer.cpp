// The PNG writer where there is no libpng (the Windows edition): the file's few chunks put
// together here, the pixels compressed by zlib. Same promises as the libpng writer
// (png_writer.h); the bytes may differ, the pictures do not.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "platform/png/png_writer.h"

namespace {

constexpr int kLargestSide = 16384;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A chunk: its length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The picture's rows, each behind its filter byte (none), as the IDAT stream wants them.
std::vector<std::uint8_t> Scanlines(const std::uint32_t* pixels, int width, int height,
                                    bool keepAlpha) {
    const std::size_t channels = keepAlpha ? 4 : 3;
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(height) *
                 (1 + static_cast<std::size_t>(width) * channels));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            rows.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rows.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rows.push_back(static_cast<std::uint8_t>(pixel));
            if (keepAlpha) {
                rows.push_back(static_cast<std::uint8_t>(pixel >> 24));
            }
        }
    }
    return rows;
}

std::FILE* OpenForWriting(const std::string& path) {
#ifdef _WIN32
    // The path is UTF-8; the C library's narrow calls would read it in the system's code page.
    return _wfopen(std::filesystem::path(std::u8string(path.begin(), path.end())).c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              std::string* error, PngAlpha alpha) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = path + ": " + what;
        }
        return false;
    };
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide) {
        return fail("cannot write a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
    }
    const bool keepAlpha = alpha == PngAlpha::Keep;
    const std::vector<std::uint8_t> rows = Scanlines(pixels, width, height, keepAlpha);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return fail("cannot write: the pixels could not be compressed");
    }
    packed.resize(packedSize);

    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, RGB or RGBA, deflate, the adaptive filters, no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(keepAlpha ? 6 : 2), 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::FILE* out = OpenForWriting(path);
    if (out == nullptr) {
        return fail(std::string("cannot open for writing: ") + std::strerror(errno));
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) {
        return true;
    }
    const int reason = written ? errno : writeErrno;
    std::error_code ignored;
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    if (std::filesystem::is_regular_file(name, ignored)) {
        std::filesystem::remove(name, ignored);  // not a device
    }
    return fail(std::string("cannot write: ") + std::strerror(reason));
}
