// BMP files built field by field: the 14-byte file header and the information header,
// then the palette, any bytes the caller wants before the pixels, and the stored rows.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;  // negative: top row first
    int bits = 24;
    uint32_t compression = 0;  // 3: bit fields
    uint32_t infoSize = 40;    // a shorter one still gets the 40 bytes of fields
    uint32_t coloursUsed = 0;
    uint32_t imageSize = 0;        // the pixel data's size as the header states it
    uint32_t pixelsPerMetre = 0;   // both resolutions
    std::vector<uint32_t> masks;   // channel masks right after the 40 bytes of fields
    std::vector<uint8_t> palette;  // 4 bytes per entry
    std::vector<uint8_t> extra;    // after the headers and palette, before the pixels
    std::vector<uint8_t> pixels;   // stored rows with their padding
    int64_t offset = -1;           // the pixel data's offset; -1: right after the extra bytes
};

// The whole file; the file header's size field states its length.
std::vector<uint8_t> bmpFile(const BmpLayout& layout);

}  // namespace fixtures
