#include "platform/sdl/zstd_codec.h"

#include <zstd.h>

namespace {

constexpr int kFastestLevel = 1;

// The first byte of a packed image says how the rest holds it.
enum Form : std::uint8_t {
    kFrame = 1,   // a zstd frame that knows its content's size
    kAsItIs = 2,  // the image itself: zstd made it no smaller, or could not pack it at all
};

}  // namespace

void ZstdCodec::Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) {
    packed->resize(1 + ZSTD_compressBound(image.size()));
    const std::size_t size = ZSTD_compress(packed->data() + 1, packed->size() - 1, image.data(),
                                           image.size(), kFastestLevel);
    // An error (zstd without the memory it needs) keeps the image too, rather than nothing.
    if (ZSTD_isError(size) || size >= image.size()) {
        packed->assign(1, kAsItIs);
        packed->insert(packed->end(), image.begin(), image.end());
        return;
    }
    (*packed)[0] = kFrame;
    packed->resize(1 + size);
    packed->shrink_to_fit();
}

bool ZstdCodec::Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) {
    if (packed.empty()) {
        return false;
    }
    const std::uint8_t* bytes = packed.data() + 1;
    const std::size_t count = packed.size() - 1;
    if (packed[0] == kAsItIs) {
        image->assign(bytes, bytes + count);
        return true;
    }
    if (packed[0] != kFrame) {
        return false;
    }
    const unsigned long long size = ZSTD_getFrameContentSize(bytes, count);
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
        return false;
    }
    image->resize(size);
    // A frame cut short, or other bytes after it, is no image: what came out is not used.
    const std::size_t got = ZSTD_decompress(image->data(), image->size(), bytes, count);
    return !ZSTD_isError(got) && got == size;
}
