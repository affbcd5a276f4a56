// The PNG writer, read back by libpng's own reader: every pixel, with and without alpha, and
// the failures that must name the file and leave nothing behind.
#include "platform/png/png_writer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file name of this process's own, as other test runs may share the temporary directory.
std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// What a failed Read returns is this default, 0 x 0 with no pixels, which cannot match any picture
// the tests write.
struct ReadBack {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

// Goes through libpng's simplified reader in two steps: the first takes the header and tells the
// stored format, the second converts the pixels to the format asked for.
ReadBack Read(const std::string& path) {
    png_image png{};
    // libpng checks this field and refuses the image if it is not set beforehand.
    png.version = PNG_IMAGE_VERSION;
    ReadBack result;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return result;
    }
    // Must be read before the next line replaces the stored format with the wanted one.
    result.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Rows come as four bytes a pixel whatever the file holds; a file without alpha gets 255
    // there.
    png.format = PNG_FORMAT_RGBA;
    // The size follows from the format just set, so it cannot be computed earlier: 3 x 2 pixels
    // take 24 bytes.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << png.message;
        png_image_free(&png);
        return result;
    }
    result.width = static_cast<int>(png.width);
    result.height = static_cast<int>(png.height);
    // Packs the bytes R, G, B, A into one number with alpha on top: 10 20 30 FF in hex becomes
    // 0xFF102030.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        result.pixels.push_back(static_cast<std::uint32_t>(bytes[i + 3]) << 24 |
                                static_cast<std::uint32_t>(bytes[i]) << 16 |
                                static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2]);
    }
    return result;
}

TEST(PngWriter, PicturesReadBackPixelForPixel) {
    struct Case {
        int width, height;
        PngAlpha alpha;
    };
    for (Case c : {Case{3, 2, PngAlpha::Drop}, Case{240, 294, PngAlpha::Drop},
                   Case{1, 1, PngAlpha::Drop}, Case{16, 16, PngAlpha::Keep}}) {
        const bool keep = c.alpha == PngAlpha::Keep;
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (keep ? " with alpha" : ""));
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The cast keeps the low 32 bits: i = 1 gives 0x9E3779B1 and i = 2 gives 0x3C6EF362.
            // The top byte varies in the Drop cases too, so they show that alpha is ignored and
            // not blended into the colours.
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);  // every byte varies
        }
        const std::string path = TemporaryPath(std::to_string(c.width) + ".png");
        std::string error;
        ASSERT_TRUE(WritePng(path, pixels.data(), c.width, c.height, &error, c.alpha)) << error;
        const ReadBack back = Read(path);
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.hasAlpha, keep);
        for (std::uint32_t& pixel : pixels) {
            // A picture written without alpha reads back opaque, so 0x3C6EF362 is expected as
            // 0xFF6EF362.
            pixel = keep ? pixel : pixel | 0xFF000000u;
        }
        EXPECT_EQ(back.pixels, pixels);
        std::filesystem::remove(path);
    }
}

TEST(PngWriter, TheScreenIsCompressed) {
    // A screen of large flat areas, as the game's are, takes a small part of its raw size.
    std::vector<std::uint32_t> screen(240 * 294, 0x66FF66);
    // A dot on every seventh pixel. As 240 is not a multiple of 7, the dots shift from one row to
    // the next and the rows are not plain copies of each other.
    for (std::size_t i = 0; i < screen.size(); i += 7) {
        screen[i] = 0x000000;
    }
    const std::string path = TemporaryPath("screen.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, screen.data(), 240, 294, &error)) << error;
    // A tenth of the raw three bytes a pixel: 211680 / 10 = 21168 bytes.
    EXPECT_LT(std::filesystem::file_size(path), 240u * 294 * 3 / 10);
    std::filesystem::remove(path);
}

TEST(PngWriter, FailuresNameTheFileAndLeaveNothing) {
    std::uint32_t pixel = 0;
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", &pixel, 1, 1, &error));
    EXPECT_EQ(error,
              "/nonexistent-dir/shot.png: cannot open for writing: No such file or directory");
    const std::string empty = TemporaryPath("empty.png");
    // A size of zero is refused with a message of its own, and no file may be created for it.
    EXPECT_FALSE(WritePng(empty, &pixel, 0, 1, &error));
    EXPECT_EQ(error, empty + ": cannot write a picture of 0 x 1 pixels");
    EXPECT_FALSE(std::filesystem::exists(empty));
    // Null pixels must fail, and with a null error pointer the message has nowhere to go and must
    // not be written.
    EXPECT_FALSE(WritePng(TemporaryPath("null.png"), nullptr, 2, 2, nullptr));
    // This Linux device opens normally but fails each write for lack of space, which reaches the
    // errors after opening. Systems without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        std::vector<std::uint32_t> screen(240 * 294, 0x123456);
        EXPECT_FALSE(WritePng("/dev/full", screen.data(), 240, 294, &error));
        // Searching back from position 0 can match at the start alone, so this tests the prefix
        // and leaves the system's reason open.
        EXPECT_EQ(error.rfind("/dev/full: cannot write: ", 0), 0u) << error;
    }
}

}  // namespace
