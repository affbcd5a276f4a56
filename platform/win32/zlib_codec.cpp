#include "platform/win32/zlib_codec.h"

#include <zlib.h>

namespace {

// The fastest level: a keyframe is packed every few seconds of play, while the game waits.
constexpr int kFastestLevel = 1;
// Each packed image starts with its size, 8 bytes, low byte first.
constexpr std::size_t kSizeBytes = 8;
// No machine image comes near this: a size beyond it is no image of ours.
constexpr std::uint64_t kLargestImage = std::uint64_t{1} << 30;

}  // namespace

void ZlibCodec::Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) {
    uLongf size = compressBound(static_cast<uLong>(image.size()));
    packed->resize(kSizeBytes + size);
    for (std::size_t i = 0; i < kSizeBytes; ++i) {
        (*packed)[i] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(image.size()) >> (8 * i));
    }
    if (compress2(packed->data() + kSizeBytes, &size, image.data(),
                  static_cast<uLong>(image.size()), kFastestLevel) != Z_OK) {
        packed->clear();
    } else {
        packed->resize(kSizeBytes + size);
    }
    packed->shrink_to_fit();
}

bool ZlibCodec::Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) {
    if (packed.size() < kSizeBytes) {
        return false;
    }
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < kSizeBytes; ++i) {
        size |= static_cast<std::uint64_t>(packed[i]) << (8 * i);
    }
    if (size > kLargestImage) {
        return false;
    }
    image->resize(size);
    uLongf got = static_cast<uLongf>(size);
    return uncompress(image->data(), &got, packed.data() + kSizeBytes,
                      static_cast<uLong>(packed.size() - kSizeBytes)) == Z_OK &&
           got == size;
}
