// The page's keyframe codec for the practice tools' rewind: the page keeps each image packed by
// the browser's own CompressionStream, in the background, and hands it back unpacked when a
// rewind asks (the game's thread waits for it, as it waits for the clock). What the history
// holds of a keyframe is the page's number for it and the image's size.
#pragma once

#include "platform/toolkit/rewind_history.h"

class PageCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override;
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override;
    void Drop(const std::vector<std::uint8_t>& packed) override;
};
