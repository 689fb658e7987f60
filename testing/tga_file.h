// TGA files built field by field: the 18-byte header followed by whatever the caller puts
// after it (image ID, colour map, pixels or run-length packets), and whole run-length files
// coded from a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

struct TgaHeader {
    int type = 2;  // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length coded
    int width = 1;
    int height = 1;
    int depth = 24;
    int descriptor = 0;  // alpha bits; 0x20 top row first
    int idLength = 0;
    int mapType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
};

// The header, then rest as it is.
std::vector<uint8_t> tgaFile(const TgaHeader& header, const std::vector<uint8_t>& rest);

// A run-length true-colour file (type 10), bottom row first, of 8-bit pixels given red
// first, top row first, with 3 or 4 channels: two or more equal pixels become a run
// packet, everything between runs raw packets; no packet crosses a row's end.
std::vector<uint8_t> tgaRunLengthFile(int width, int height, int channels, const uint8_t* pixels);
// Run-length packets of count stored pixels of bytesPerPixel bytes (1 to 4), coded as
// above but across rows: the stream's own layout, whatever the rows are.
void appendRunLengthPackets(std::vector<uint8_t>& out, const uint8_t* stored, size_t count, int bytesPerPixel);

}  // namespace fixtures
