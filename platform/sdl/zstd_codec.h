// The desktop's keyframe codec for the practice tools' rewind: zstd at its fastest level,
// about a sixteenth of an image's size, in well under a millisecond.
//
// Promises:
// - What Pack made, Unpack gives back byte for byte: an image zstd cannot make smaller (or
//   cannot pack at all) is kept as it is.
// - Unpack refuses (false) bytes that are not one whole packed image: empty, cut short, with
//   more after the frame, or not made by Pack.
#pragma once

#include "platform/toolkit/rewind_history.h"

class ZstdCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override;
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override;
};
