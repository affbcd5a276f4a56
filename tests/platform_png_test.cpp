// The PNG writer, checked by an independent reader: python3's zlib for the checksums and the
// compressed stream.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/png.h"

namespace {

// Reads a PNG of 8-bit RGB with python3 and prints "W H" and then one hex RRGGBB per pixel,
// or "bad: reason" when a chunk's CRC, the zlib stream or a row filter is wrong.
constexpr const char* kReader = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
if data[:8] != b'\x89PNG\r\n\x1a\n': print('bad: signature'); sys.exit()
pos, chunks = 8, []
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    if zlib.crc32(kind + body) != crc: print('bad: crc of', kind); sys.exit()
    chunks.append((kind, body)); pos += 12 + length
kinds = [k for k, _ in chunks]
if kinds[0] != b'IHDR' or kinds[-1] != b'IEND': print('bad: chunk order', kinds); sys.exit()
w, h, depth, colour, method, filt, lace = struct.unpack('>IIBBBBB', chunks[0][1])
if (depth, colour, method, filt, lace) != (8, 2, 0, 0, 0): print('bad: header'); sys.exit()
raw = zlib.decompress(b''.join(b for k, b in chunks if k == b'IDAT'))
if len(raw) != h * (1 + 3 * w): print('bad: data size', len(raw)); sys.exit()
out = [f'{w} {h}']
for y in range(h):
    row = raw[y * (1 + 3 * w):(y + 1) * (1 + 3 * w)]
    if row[0] != 0: print('bad: filter', row[0]); sys.exit()
    out += [row[1 + 3 * x:4 + 3 * x].hex() for x in range(w)]
print(' '.join(out))
)";

// A file name of this process's own, as other test runs may share the temporary directory.
std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark_" + std::to_string(getpid()) + "_" + name))
        .string();
}

std::string Decode(const std::string& path) {
    std::string script = TemporaryPath("png_reader.py");
    std::ofstream(script) << kReader;
    std::string command = "python3 " + script + " " + path + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "bad: cannot run python3";
    }
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    std::filesystem::remove(script);
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

std::string Expected(const std::vector<std::uint32_t>& rgb, int width, int height) {
    std::ostringstream out;
    out << width << ' ' << height;
    for (std::uint32_t pixel : rgb) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06x", pixel & 0xFFFFFF);
        out << ' ' << hex;
    }
    return out.str();
}

TEST(PlatformPng, WrittenPicturesReadBackPixelForPixel) {
    struct Picture {
        int width, height;
    };
    // The screen's size needs several stored blocks of at most 65535 bytes.
    for (Picture picture : {Picture{3, 2}, Picture{240, 294}, Picture{1, 1}}) {
        SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(picture.width) * picture.height);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFF);
        }
        std::string path = TemporaryPath(std::to_string(picture.width) + ".png");
        std::string error;
        ASSERT_TRUE(WritePng(path, rgb.data(), picture.width, picture.height, &error)) << error;
        EXPECT_EQ(Decode(path), Expected(rgb, picture.width, picture.height));
        std::filesystem::remove(path);
    }
}

TEST(PlatformPng, FailuresNameTheFile) {
    std::uint32_t pixel = 0;
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", &pixel, 1, 1, &error));
    EXPECT_EQ(error.rfind("/nonexistent-dir/shot.png: ", 0), 0u) << error;
    std::string empty = TemporaryPath("empty.png");
    EXPECT_FALSE(WritePng(empty, &pixel, 0, 1, &error));
    EXPECT_EQ(error.rfind(empty + ": ", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_FALSE(WritePng(TemporaryPath("null.png"), nullptr, 2, 2, nullptr));
}

}  // namespace
