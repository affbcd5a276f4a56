// The Windows edition's keyframe codec for the practice tools' rewind: zlib at its fastest
// level, which the program links statically. Plain C++ over zlib: it builds anywhere.
//
// Promises:
// - What Pack made, Unpack gives back byte for byte: an image zlib cannot make smaller (or
//   cannot pack at all) is kept as it is.
// - Unpack refuses (false) bytes that are not one whole packed image: empty, cut short, with
//   more after the stream, or not made by Pack.
#pragma once

#include "platform/toolkit/rewind_history.h"

class ZlibCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override;
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override;
};
