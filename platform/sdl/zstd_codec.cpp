/*
 * Packs a machine image into one zstd frame and restores it by the size the frame's header gives;
 * a failed compression leaves an empty buffer, which Unpack rejects.
 */
#include "platform/sdl/zstd_codec.h"

#include <zstd.h>

namespace {

constexpr int kFastestLevel = 1;

}  // namespace

void ZstdCodec::Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) {
    packed->resize(ZSTD_compressBound(image.size()));
    const std::size_t size =
        ZSTD_compress(packed->data(), packed->size(), image.data(), image.size(), kFastestLevel);
    packed->resize(ZSTD_isError(size) ? 0 : size);
    // The worst-case buffer's spare capacity would otherwise stay with the packed image for as
    // long as it is kept.
    packed->shrink_to_fit();
}

bool ZstdCodec::Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) {
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
        return false;
    }
    image->resize(size);
    const std::size_t got =
        ZSTD_decompress(image->data(), image->size(), packed.data(), packed.size());
    return !ZSTD_isError(got) && got == size;
}
