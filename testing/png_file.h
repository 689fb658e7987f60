// PNG files: encoded in memory with libpng from samples as PNG stores them (any colour
// type and bit depth, palettes, also indices past them, transparency, background, gamma,
// interlacing), and chunks
// put together by hand with their checksums for files libpng would not write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>

namespace fixtures {

struct PngPicture {
    int width = 2;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    std::vector<uint8_t> samples;       // packed rows as PNG stores them
    std::vector<uint8_t> palette;       // r, g, b triples
    std::vector<uint8_t> transparency;  // tRNS: palette alphas, or one grey / RGB 16-bit colour
    bool hasBackground = false;
    png_color_16 background{};
    double gamma = 0.0;  // gAMA when above 0
    bool interlaced = false;
    int compressionLevel = -1;  // zlib's level, its default when below 0
};

// The file libpng writes; empty when libpng refuses the picture.
std::vector<uint8_t> pngFile(const PngPicture& picture);

// The chunk checksum of PNG (CRC-32, polynomial 0xEDB88320) over a chunk's type and data.
uint32_t pngCrc(const uint8_t* data, size_t n);
// Length, type, data and checksum.
std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data);

// Big-endian fields, as PNG files hold them: appended, or written in place.
inline void appendBE32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<uint8_t>(v >> shift));
}

inline void putBE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace fixtures
