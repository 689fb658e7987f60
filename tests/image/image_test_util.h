// Helpers for the image tests: images built from bytes, little-endian field access,
// deterministic pixel patterns, and ImageMagick (/usr/bin/convert) to make and decode
// cross-check files. The files themselves are built by the fixture library (testing/).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/little_endian.h"
#include "image/image_data.h"
#include "testing/whole_file.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// Fills image with a copy of bytes as one level of the given format.
inline void setImage(ImageData& image, int w, int h, int format, const Bytes& bytes)
{
    uint8_t* buffer = new uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    image.setPixels(buffer, w, h, format, true, false);
}

// Bytes of the stored levels first..first+count-1.
inline Bytes levelBytes(const ImageData& image, int level, int count = 1)
{
    const uint8_t* p = image.getPixels(level);
    if (!p)
        return {};
    return Bytes(p, p + image.getSize(level, count));
}

inline Bytes allPixels(const ImageData& image) { return levelBytes(image, 0, image.levelCount); }

// A reproducible byte pattern with varied values (not a ramp that hides swapped channels).
inline Bytes pattern(size_t count, uint32_t seed = 1)
{
    Bytes out(count);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return out;
}

// One level of the given size and format filled with pattern(…, seed).
inline void setPatternImage(ImageData& image, int w, int h, int format, uint32_t seed)
{
    ImageData sizer;
    sizer.width = w;
    sizer.height = h;
    sizer.format = format;
    setImage(image, w, h, format, pattern(sizer.getSize(0, 1), seed));
}

// Little-endian fields read from and written into a file's bytes.
inline uint16_t le16(const Bytes& b, size_t at) { return littleendian::getLE16(&b[at]); }
inline uint32_t le32(const Bytes& b, size_t at) { return littleendian::getLE32(&b[at]); }
inline void put16(Bytes& b, size_t at, uint32_t v) { littleendian::putLE16(&b[at], v); }
inline void put32(Bytes& b, size_t at, uint32_t v) { littleendian::putLE32(&b[at], v); }

// Exchanges bytes 0 and 2 of each pixel.
inline Bytes swapped(Bytes b, int channels)
{
    for (size_t i = 0; i + 2 < b.size(); i += channels)
        std::swap(b[i], b[i + 2]);
    return b;
}

inline bool haveImageMagick() { return access("/usr/bin/convert", X_OK) == 0; }

#define REQUIRE_IMAGEMAGICK()                                                                                          \
    do {                                                                                                               \
        if (!imagetest::haveImageMagick())                                                                             \
            GTEST_SKIP() << "ImageMagick (/usr/bin/convert) is not installed";                                         \
    } while (0)

// Runs /usr/bin/convert with the arguments; true on exit status 0.
inline bool magick(const std::string& arguments)
{
    const std::string command = "/usr/bin/convert " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The pixels ImageMagick decodes from file, 8 bits per sample in the given map
// ("rgb", "rgba" or "gray"), after any extra options (such as -auto-orient).
inline Bytes magickPixels(const std::string& file, const std::string& map, const std::string& options = "")
{
    const std::string command = "/usr/bin/convert '" + file + "' " + options + " -depth 8 " + map + ":- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    const Bytes out = fixtures::readStream(pipe);
    pclose(pipe);
    return out;
}

// Writes raw 8-bit samples (map "rgb", "rgba" or "gray") and has ImageMagick turn them into
// file with the given options placed before the output name.
inline bool magickWrite(const std::string& rawPath, const Bytes& samples, int w, int h, const std::string& map,
                        const std::string& options, const std::string& file)
{
    if (!fixtures::writeFile(rawPath, samples))
        return false;
    return magick("-size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 " + map + ":'" + rawPath + "' " +
                  options + " '" + file + "'");
}

inline int maxDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

}  // namespace imagetest
