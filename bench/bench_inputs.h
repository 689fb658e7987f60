// The inputs every benchmark works on, made in code and the same on every run: pictures with
// detail (layered value noise over gradients), their files in each format, S3TC chains
// compressed with libsquish, and a large level file in the demo's T3D text format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A tightly packed 8-bit picture, red first, rows top row first.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
};

// Soft noise over gradients (every pixel differs from its neighbours by a little); with
// channels 4 the alpha varies as well. levels > 0 posterises to that many steps per channel,
// which gives the runs a run-length coder finds in drawn textures.
Picture makePicture(int width, int height, int channels, int levels = 0);

// Files in memory. Pixels are given red first and stored as each format stores them.
std::vector<uint8_t> encodeRleTGA(const Picture& picture);  // run-length coded, bottom row first

// Through the project's own writers (a file in dir, read back): TGA bottom row first, BMP
// 24 or 32 bits bottom-up, PNG, JPEG.
std::vector<uint8_t> encodeTGA(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodeBMP(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodePNG(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodeJPEG(const Picture& picture, const std::string& dir, int quality);

// Every level of the picture's 2x2 box chain, compressed block by block with libsquish;
// squishFormat is squish::kDxt1, kDxt3 or kDxt5. Level sizes follow one another with no gaps.
std::vector<uint8_t> compressChain(const Picture& picture, int squishFormat);

// Level text in the reader's format: actors with locations (some grouped away), polygons of
// three to eight corners with fractional coordinates, texture axes, pans and flags (some
// rejected by the demo's filter), until the text reaches at least targetBytes.
std::string makeLevelText(size_t targetBytes);
// The texture names the level text uses; the first is the fallback for unknown names.
extern const char* const LEVEL_TEXTURES[5];

// A fresh folder under the system's temporary directory, removed again by removeScratchDir.
std::string makeScratchDir();
void removeScratchDir(const std::string& dir);
bool writeWholeFile(const std::string& path, const void* data, size_t size);
std::vector<uint8_t> readWholeFile(const std::string& path);

}  // namespace bench
