// Pictures kept packed in the program and unpacked once, as it starts: the web edition's
// large pictures (the title, the help pages, the prompts), so that its download stays small.
//
// The packed form is the picture's bytes R, G, B, pixel after pixel, as a run of sequences:
// a token byte (high nibble: the number of literal bytes, low nibble: the match length less
// 4), each nibble of 15 continued by bytes added to it until one below 255; the literal bytes;
// then, except after the last sequence, the match: a 16-bit little-endian distance back into
// what is already unpacked (1 to 65535), whose bytes are copied one by one (a match may
// overlap itself).
#pragma once

#include <cstddef>
#include <cstdint>

// Unpacks into count pixels 0x00RRGGBB. False, with `pixels` unspecified, when the packed
// bytes are malformed or do not give exactly count pixels.
bool UnpackPixels(const std::uint8_t* packed, std::size_t size, std::uint32_t* pixels,
                  std::size_t count);
