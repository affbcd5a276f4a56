/*
 * Compresses pixels by replacing repeated byte runs with references to earlier ones. PackPixels
 * lays the colours out as R, G, B bytes, then walks over them with a table of the latest position
 * for each 4-byte hash. When a candidate proves to match, WriteSequence emits the pending literals
 * followed by the distance and length. Bytes without a match stay pending until the next sequence,
 * and the last sequence carries whatever is left.
 */
#include "tools/rescomp/pixel_packer.h"

#include <cstddef>

namespace {

constexpr std::size_t kMinMatch = 4;
// The largest distance that fits the two bytes WriteSequence gives it.
constexpr std::size_t kMaxDistance = 65535;
constexpr int kHashBits = 16;

// Reads four bytes, so i + 3 must be inside the vector. The shift keeps the top kHashBits bits,
// which makes the result a valid index into the table of last positions.
std::uint32_t HashAt(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    const std::uint32_t four = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                               static_cast<std::uint32_t>(bytes[i + 3]) << 24;
    return (four * 2654435761u) >> (32 - kHashBits);
}

// A nibble's length that does not fit goes on in bytes of 255 and a last one below it.
void WriteLengthRest(std::vector<std::uint8_t>& out, std::size_t length) {
    if (length < 15) {
        return;
    }
    // The closing byte is written even when it is 0, as it marks the end: 15 gives the single byte
    // 0, and 300 leaves 285, written as 255 and 30.
    for (length -= 15; length >= 255; length -= 255) {
        out.push_back(255);
    }
    out.push_back(static_cast<std::uint8_t>(length));
}

// Writes a token, the literals and then the match. A match of 0 means there is none and ends the
// output after the literals.
void WriteSequence(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes,
                   std::size_t literalStart, std::size_t literalEnd, std::size_t distance,
                   std::size_t match) {
    const std::size_t literals = literalEnd - literalStart;
    const std::size_t matchCode = match == 0 ? 0 : match - kMinMatch;
    // Literals go in the high nibble and the match length less 4 in the low one: 3 literals and a
    // match of 10 give 0x36. A nibble of 15 says that more length bytes follow.
    out.push_back(static_cast<std::uint8_t>((literals < 15 ? literals : 15) << 4 |
                                            (matchCode < 15 ? matchCode : 15)));
    WriteLengthRest(out, literals);
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(literalStart),
               bytes.begin() + static_cast<std::ptrdiff_t>(literalEnd));
    if (match == 0) {
        return;
    }
    // Low byte first: a distance of 300 is written as 44, 1.
    out.push_back(static_cast<std::uint8_t>(distance));
    out.push_back(static_cast<std::uint8_t>(distance >> 8));
    WriteLengthRest(out, matchCode);
}

}  // namespace

std::vector<std::uint8_t> PackPixels(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<std::uint8_t>(pixel));
    }
    std::vector<std::uint8_t> out;
    // SIZE_MAX marks a hash not seen yet, since 0 is a real position.
    std::vector<std::size_t> last(std::size_t{1} << kHashBits, SIZE_MAX);
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i + kMinMatch <= bytes.size()) {
        const std::uint32_t hash = HashAt(bytes, i);
        const std::size_t candidate = last[hash];
        last[hash] = i;
        if (candidate == SIZE_MAX || i - candidate > kMaxDistance) {
            ++i;
            continue;
        }
        std::size_t match = 0;
        // The match may run past i into bytes it is itself producing. With one colour repeated
        // four times, position 3 against candidate 0 matches all 9 remaining bytes at distance 3.
        while (i + match < bytes.size() && bytes[candidate + match] == bytes[i + match]) {
            ++match;
        }
        // Different bytes can share a hash, so a candidate counts only after the comparison.
        if (match < kMinMatch) {
            ++i;
            continue;
        }
        WriteSequence(out, bytes, literalStart, i, i - candidate, match);
        // Positions inside the match are entered too, so later data can refer to them. The bound
        // keeps HashAt from reading past the end.
        for (std::size_t k = i + 1; k < i + match && k + kMinMatch <= bytes.size(); ++k) {
            last[HashAt(bytes, k)] = k;
        }
        i += match;
        literalStart = i;
    }
    // The rest as the last sequence, with no match (an empty picture packs to one token).
    WriteSequence(out, bytes, literalStart, bytes.size(), 0, 0);
    return out;
}
