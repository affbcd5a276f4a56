/*
 * Keeps keyframe images on the page's side: Pack passes the bytes over and stores only a small
 * record, which Unpack and Drop read back to name the keyframe to the page. The record is a raw
 * memory copy of Kept, told from other data by its size alone. Unpack suspends the program until
 * the page answers.
 */
#include "platform/web/page_codec.h"

#include <cstring>
#include <emscripten.h>

namespace {

// What the history keeps of a keyframe: the page's number for it and the image's size.
struct Kept {
    int number;
    std::uint32_t size;
};

// clang-format off
EM_JS(int, PageKeepKeyframe, (const std::uint8_t* bytes, std::uint32_t size), {
    return Module["keepKeyframe"](HEAPU8.slice(bytes, bytes + size));
});

// The memory at into must stay in place through the await, as the bytes are copied in only
// afterwards.
EM_ASYNC_JS(int, PageTakeKeyframe, (int number, std::uint8_t* into, std::uint32_t size), {
    const bytes = await Module["takeKeyframe"](number);
    if (!bytes || bytes.length !== size) {
        return 0;
    }
    HEAPU8.set(bytes, into);
    return 1;
});

EM_JS(void, PageDropKeyframe, (int number), {
    Module["dropKeyframe"](number);
});
// clang-format on

bool ReadKept(const std::vector<std::uint8_t>& packed, Kept* kept) {
    if (packed.size() != sizeof(Kept)) {
        return false;
    }
    std::memcpy(kept, packed.data(), sizeof(Kept));
    return true;
}

}  // namespace

void PageCodec::Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) {
    const Kept kept{PageKeepKeyframe(image.data(), static_cast<std::uint32_t>(image.size())),
                    static_cast<std::uint32_t>(image.size())};
    packed->resize(sizeof(Kept));
    std::memcpy(packed->data(), &kept, sizeof(Kept));
}

bool PageCodec::Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) {
    Kept kept{};
    if (!ReadKept(packed, &kept)) {
        return false;
    }
    // Sized first because the page writes straight into this memory; on failure the image keeps
    // the new size without the keyframe's bytes.
    image->resize(kept.size);
    return PageTakeKeyframe(kept.number, image->data(), kept.size) != 0;
}

void PageCodec::Drop(const std::vector<std::uint8_t>& packed) {
    Kept kept{};
    if (ReadKept(packed, &kept)) {
        PageDropKeyframe(kept.number);
    }
}
