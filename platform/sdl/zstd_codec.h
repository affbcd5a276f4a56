// The desktop's keyframe codec for the practice tools' rewind: zstd at its fastest level,
// about a sixteenth of an image's size, in well under a millisecond.
#pragma once

#include "platform/toolkit/rewind_history.h"

class ZstdCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override;
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override;
};
