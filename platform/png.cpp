/*
 * Turns a picture of 0x00RRGGBB pixels into an uncompressed PNG, in memory or on disk. EncodePng
 * lays out the rows as bytes, StoredZlib wraps them in a zlib stream and PutChunk frames each part
 * with its length and checksum. WritePng encodes first and then writes the whole result at once,
 * taking an empty vector as the sign of failure.
 */
#include "platform/png.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Width and height are limited so that the data's size fits comfortably in memory and in
// the 32-bit lengths of the format.
constexpr int kLargestSide = 16384;
// A stored deflate block holds its length in 16 bits.
constexpr std::size_t kLargestStoredBlock = 65535;

// Entry n is the remainder of byte n after eight shifts through the reflected CRC-32 polynomial,
// letting Crc32 take a byte at a time. The table is built on the first call.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The length counts the data alone, while the checksum covers type and data. The type's start is
// kept as an index because the insertions may move the buffer.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

// The zlib stream of the raw rows: a header, stored blocks and the Adler-32 of the data.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out;
    // Five bytes of header for each full block; the 16 covers the last block's header, the two
    // leading bytes and the checksum.
    out.reserve(raw.size() + raw.size() / kLargestStoredBlock * 5 + 16);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // no dictionary, fastest; 0x7801 is a multiple of 31
    std::size_t position = 0;
    // The body runs at least once, so even empty input gets its final block. 150000 bytes become
    // blocks of 65535, 65535 and 18930.
    do {
        std::size_t length = std::min(kLargestStoredBlock, raw.size() - position);
        bool last = position + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        // The length goes low byte first, unlike PNG's own numbers, followed by its complement:
        // 18930 (0x49F2) is written F2 49 0D B6.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(position),
                   raw.begin() + static_cast<std::ptrdiff_t>(position + length));
        position += length;
    } while (position < raw.size());
    PutBig32(out, Adler32(raw.data(), raw.size()));
    return out;
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    const auto& table = CrcTable();
    // Inverting on entry and exit lets an earlier result be passed back as crc to continue over
    // the next piece of data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at each step keeps both sums below 65521, so they cannot overflow and each fits
        // its 16-bit half.
        a = (a + data[i]) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const std::uint32_t* rgb, int width, int height) {
    if (rgb == nullptr || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide) {
        return {};
    }
    // One filter byte leads each row, then three bytes a pixel: a row 2 pixels wide takes 7.
    std::size_t rowSize = 1 + static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve(rowSize * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = rgb[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
            raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
            raw.push_back(static_cast<std::uint8_t>(pixel));
        }
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    // The format requires IHDR first and IEND last.
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, const std::uint32_t* rgb, int width, int height,
              std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = path + ": " + what;
        }
        return false;
    };
    // Encoding comes before opening, so a refused size leaves an existing file untouched.
    std::vector<std::uint8_t> png = EncodePng(rgb, width, height);
    if (png.empty()) {
        return fail("cannot write a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return fail(std::string("cannot open for writing: ") + std::strerror(errno));
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Saved at once because fclose may overwrite errno.
    int writeErrno = errno;
    // The file is closed even after a failed write, and the result matters: buffered bytes may
    // only reach the disk here, so a full disk can first show up now.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        return fail(std::string("cannot write: ") + std::strerror(written ? errno : writeErrno));
    }
    return true;
}
