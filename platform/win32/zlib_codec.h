// The practice tools' keyframes packed by zlib, which the Windows edition links statically.
#pragma once

#include "platform/toolkit/rewind_history.h"

class ZlibCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override;
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override;
};
