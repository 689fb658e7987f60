// DDS file headers built field by field: "DDS " and the 124-byte surface description with
// the sides, the level count and the pixel format (a four-character code, or the bits per
// pixel of uncompressed pixels).
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

// The 128 bytes before the pixel data. fourCC null: uncompressed pixels of `bits` bits.
// declared: also the header flags, pixel-format flags, 5-6-5 channel masks and caps that a
// writer fills in (the readers do not need them).
std::vector<uint8_t> ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCC, uint32_t bits,
                               bool declared = false);

}  // namespace fixtures
