// PCX files built field by field: the 128-byte header, the run-length coded lines as the
// caller gives them, and an optional palette block at the end.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

struct PcxHeader {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // the window: sides are max - min + 1
    int planes = 1;
    int bits = 8;
    int bytesPerLine = 1;
    int encoding = 1;  // 1: run-length
};

// Version 5 header, then data and palette (for 8-bit files: 0x0C and 768 bytes) as they are.
std::vector<uint8_t> pcxFile(const PcxHeader& header, const std::vector<uint8_t>& data,
                             const std::vector<uint8_t>& palette = {});

}  // namespace fixtures
