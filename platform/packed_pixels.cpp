/*
 * Unpacks a picture into a byte buffer first and turns it into pixels only once its length has
 * proved exact. Lengths and distances are checked against the input left and the room in the
 * output before bytes are copied.
 */
#include "platform/packed_pixels.h"

#include <vector>

namespace {

// Reads a nibble's length: 15 goes on with the following bytes.
bool ReadLength(const std::uint8_t*& at, const std::uint8_t* end, std::size_t* length) {
    // A nibble of 15 always has a byte after it, even if 0: 15, 255, 10 gives 280, and 15, 0 gives
    // 15.
    if (*length != 15) {
        return true;
    }
    for (;;) {
        if (at == end) {
            return false;
        }
        const std::uint8_t more = *at++;
        *length += more;
        if (more != 255) {
            return true;
        }
    }
}

}  // namespace

bool UnpackPixels(const std::uint8_t* packed, std::size_t size, std::uint32_t* pixels,
                  std::size_t count) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * 3);
    const std::uint8_t* at = packed;
    const std::uint8_t* end = packed + size;
    while (at != end) {
        const std::uint8_t token = *at++;
        std::size_t literals = token >> 4;
        if (!ReadLength(at, end, &literals) || literals > static_cast<std::size_t>(end - at) ||
            bytes.size() + literals > count * 3) {
            return false;
        }
        bytes.insert(bytes.end(), at, at + literals);
        at += literals;
        if (at == end) {
            break;  // the last sequence has no match
        }
        if (end - at < 2) {
            return false;
        }
        const std::size_t distance = at[0] | static_cast<std::size_t>(at[1]) << 8;
        at += 2;
        std::size_t match = token & 15;
        if (!ReadLength(at, end, &match)) {
            return false;
        }
        // Added only now, because ReadLength needs the bare nibble to see whether it is 15.
        match += 4;
        if (distance == 0 || distance > bytes.size() || bytes.size() + match > count * 3) {
            return false;
        }
        for (std::size_t i = 0; i < match; ++i) {
            // The buffer grows with each byte, so a match can read what it has just written:
            // distance 3 and length 9 repeat the last pixel three times.
            bytes.push_back(bytes[bytes.size() - distance]);
        }
    }
    if (bytes.size() != count * 3) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 |
                    static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    }
    return true;
}
