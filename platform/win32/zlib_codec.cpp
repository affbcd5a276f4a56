#include "platform/win32/zlib_codec.h"

#include <zlib.h>

namespace {

// The fastest level: a keyframe is packed every few seconds of play, while the game waits.
constexpr int kFastestLevel = 1;

// The first byte of a packed image says how the rest holds it.
enum Form : std::uint8_t {
    kStream = 1,  // the image's size (8 bytes, low byte first), then a zlib stream of it
    kAsItIs = 2,  // the image itself: zlib made it no smaller, or could not pack it at all
};
constexpr std::size_t kHeader = 1 + 8;
// No machine image comes near this: a size beyond it is no image of ours.
constexpr std::uint64_t kLargestImage = std::uint64_t{1} << 30;

}  // namespace

void ZlibCodec::Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) {
    uLongf size = compressBound(static_cast<uLong>(image.size()));
    packed->resize(kHeader + size);
    // An error (zlib without the memory it needs) keeps the image too, rather than nothing.
    if (compress2(packed->data() + kHeader, &size, image.data(), static_cast<uLong>(image.size()),
                  kFastestLevel) != Z_OK ||
        kHeader + size >= 1 + image.size()) {
        packed->assign(1, kAsItIs);
        packed->insert(packed->end(), image.begin(), image.end());
        return;
    }
    (*packed)[0] = kStream;
    for (std::size_t i = 0; i < 8; ++i) {
        (*packed)[1 + i] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(image.size()) >> (8 * i));
    }
    packed->resize(kHeader + size);
    packed->shrink_to_fit();
}

bool ZlibCodec::Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) {
    if (packed.empty()) {
        return false;
    }
    if (packed[0] == kAsItIs) {
        image->assign(packed.begin() + 1, packed.end());
        return true;
    }
    if (packed[0] != kStream || packed.size() < kHeader) {
        return false;
    }
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        size |= static_cast<std::uint64_t>(packed[1 + i]) << (8 * i);
    }
    if (size > kLargestImage) {
        return false;
    }
    image->resize(size);
    uLongf got = static_cast<uLongf>(size);
    uLong taken = static_cast<uLong>(packed.size() - kHeader);
    // A stream cut short, or other bytes after it, is no image.
    return uncompress2(image->data(), &got, packed.data() + kHeader, &taken) == Z_OK &&
           got == size && taken == packed.size() - kHeader;
}
