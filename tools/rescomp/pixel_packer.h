// Packs a picture's pixels in the form platform/packed_pixels.h unpacks: greedy matches of at
// least 4 bytes found through a hash of the next 4 bytes, within 65535 bytes back.
#pragma once

#include <cstdint>
#include <vector>

// pixels are 0x..RRGGBB; the top byte is ignored.
std::vector<std::uint8_t> PackPixels(const std::vector<std::uint32_t>& pixels);
