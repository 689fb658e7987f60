// The inputs every benchmark works on, made in code and the same on every run: pictures with
// detail (layered value noise over gradients), their files in each format, S3TC chains
// compressed with libsquish; the fixture library makes the run-length TGA files, the large
// level text (testing/level_text.h) and the whole-file reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/level_text.h"
#include "testing/tga_file.h"
#include "testing/whole_file.h"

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
// Run-length coded TGA, bottom row first (testing/tga_file.h).
std::vector<uint8_t> encodeRleTGA(const Picture& picture);

// Through the project's own writers (a file in dir, read back): TGA bottom row first, BMP
// 24 or 32 bits bottom-up, PNG, JPEG.
std::vector<uint8_t> encodeTGA(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodeBMP(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodePNG(const Picture& picture, const std::string& dir);
std::vector<uint8_t> encodeJPEG(const Picture& picture, const std::string& dir, int quality);

// Every level of the picture's 2x2 box chain, compressed block by block with libsquish;
// squishFormat is squish::kDxt1, kDxt3 or kDxt5. Level sizes follow one another with no gaps.
std::vector<uint8_t> compressChain(const Picture& picture, int squishFormat);

// A fresh folder under the system's temporary directory, removed again by removeScratchDir.
std::string makeScratchDir();
void removeScratchDir(const std::string& dir);

}  // namespace bench
