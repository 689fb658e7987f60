// Benchmark inputs: the detail pictures, their files and S3TC chains by libsquish.
// Everything comes from fixed seeds, so each run measures the same bytes.
#include "bench/bench_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

#include <squish.h>

#include "image/image_data.h"
#include "testing/written_image.h"

namespace bench {

namespace {

// --- detail noise ---

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Each input has its own multiplier, so x and y are not interchangeable, and the products wrap
    // in 32 bits. The shifts carry high bits down to the low ones that lattice() reads.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xFFFF) / 65535.0f; }

// Smooth value noise in 0 … 1 with cells of `cell` pixels.
float valueNoise(int x, int y, int cell, uint32_t seed)
{
    // Coordinates must not be negative, or the remainder would be too. With cell 8, x = 18 gives
    // cx 2 and fx 0.25, which the easing turns into 0.15625.
    const int cx = x / cell, cy = y / cell;
    float fx = static_cast<float>(x % cell) / cell, fy = static_cast<float>(y % cell) / cell;
    // The easing curve is flat at 0 and 1, so the slope does not jump where two cells meet.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The right corners of one cell are the left corners of the next, so the noise joins without a
    // step.
    const float a = lattice(cx, cy, seed), b = lattice(cx + 1, cy, seed);
    const float c = lattice(cx, cy + 1, seed), d = lattice(cx + 1, cy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Five octaves from 128-pixel cells down to 8-pixel ones, plus a little per-pixel grain.
float detail(int x, int y, uint32_t seed)
{
    // The amplitudes 1, 0.6, 0.36, 0.216 and 0.1296 add up to 2.3056; dividing by that sum keeps
    // the layered part in 0 … 1. The grain then moves it by at most 0.02 either way.
    float sum = 0, weight = 0, amplitude = 1;
    for (int cell = 128; cell >= 8; cell /= 2, amplitude *= 0.6f) {
        sum += amplitude * valueNoise(x, y, cell, seed + cell);
        weight += amplitude;
    }
    const float grain = lattice(x, y, seed ^ 0x5555u) - 0.5f;
    return sum / weight + 0.04f * grain;
}

// With levels 4, v = 0.4 becomes step floor(1.7) = 1 of 3, which is byte 85. Levels 0 and 1 skip
// the rounding, as 1 would divide by zero.
uint8_t toByte(float v, int levels)
{
    // The colour and alpha formulas can leave 0 … 1, and converting an out-of-range float to a
    // byte is undefined.
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    if (levels > 1)
        v = std::floor(v * (levels - 1) + 0.5f) / (levels - 1);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Through an ImageData that borrows a copy of the pixels, by the writer of the path's kind.
std::vector<uint8_t> writeWithImage(const Picture& p, const std::string& path, int quality = 0)
{
    // Declared before the image, so the borrowed pixels outlive it.
    std::vector<uint8_t> copy = p.pixels;
    ImageData image;
    image.setPixels(copy.data(), p.width, p.height, p.channels == 4 ? PIXEL_RGBA8 : PIXEL_RGB8, false, false);
    return fixtures::writtenImageFile(image, path, quality);
}

}  // namespace

Picture makePicture(int width, int height, int channels, int levels)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    // The cast comes first so that the whole product is computed in size_t.
    p.pixels.resize(static_cast<size_t>(width) * height * channels);
    uint8_t* out = p.pixels.data();
    for (int y = 0; y < height; ++y) {
        const float v = static_cast<float>(y) / height;
        for (int x = 0; x < width; ++x, out += channels) {
            const float u = static_cast<float>(x) / width;
            out[0] = toByte(0.35f * u + 0.65f * detail(x, y, 1), levels);
            out[1] = toByte(0.3f * v + 0.7f * detail(x, y, 2), levels);
            out[2] = toByte(0.5f + 0.3f * std::sin(12.0f * (u + v)) + 0.4f * (detail(x, y, 3) - 0.5f), levels);
            if (channels == 4) {
                // Alpha falls with distance from the middle: before noise it is 1.2 at the centre
                // and about −0.07 in the corners, so clamping leaves both opaque and clear areas.
                const float dx = u - 0.5f, dy = v - 0.5f;
                out[3] = toByte(1.2f - 1.8f * std::sqrt(dx * dx + dy * dy) + 0.5f * (detail(x, y, 4) - 0.5f), levels);
            }
        }
    }
    return p;
}

std::vector<uint8_t> encodeRleTGA(const Picture& p)
{
    return fixtures::tgaRunLengthFile(p.width, p.height, p.channels, p.pixels.data());
}

// The extension in the path selects the writer, so it has to match the format.
std::vector<uint8_t> encodeTGA(const Picture& p, const std::string& dir)
{
    return writeWithImage(p, dir + "/picture.tga");
}

std::vector<uint8_t> encodeBMP(const Picture& p, const std::string& dir)
{
    return writeWithImage(p, dir + "/picture.bmp");
}

std::vector<uint8_t> encodePNG(const Picture& p, const std::string& dir)
{
    return writeWithImage(p, dir + "/picture.png");
}

std::vector<uint8_t> encodeJPEG(const Picture& p, const std::string& dir, int quality)
{
    return writeWithImage(p, dir + "/picture.jpg", quality);
}

std::vector<uint8_t> compressChain(const Picture& p, int squishFormat)
{
    // libsquish takes RGBA; the chain is the project's own 2x2 box chain of it.
    std::vector<uint8_t> rgba(static_cast<size_t>(p.width) * p.height * 4);
    for (size_t i = 0, n = static_cast<size_t>(p.width) * p.height; i < n; ++i) {
        // Source and target strides differ: pixel 2 of an RGB picture is read from byte 6 and
        // written to byte 8.
        std::memcpy(&rgba[4 * i], &p.pixels[i * p.channels], 3);
        rgba[4 * i + 3] = p.channels == 4 ? p.pixels[i * p.channels + 3] : 255;
    }
    ImageData chain;
    chain.setPixels(rgba.data(), p.width, p.height, PIXEL_RGBA8, false, false);
    chain.buildMipChain();
    std::vector<uint8_t> out;
    for (int level = 0; level < chain.levelCount; ++level) {
        const int w = chain.getWidth(level), h = chain.getHeight(level);
        // An offset, since the resize may move the buffer.
        const size_t at = out.size();
        // Storage counts whole 4x4 blocks, so a 1x1 level still takes a full one: 8 bytes in DXT1,
        // 16 in DXT3 and DXT5.
        out.resize(at + squish::GetStorageRequirements(w, h, squishFormat));
        // The range fit is the quick compressor; its blocks use every index and, for DXT1
        // with transparent texels, the three-colour mode as well.
        squish::CompressImage(chain.getPixels(level), w, h, out.data() + at, squishFormat | squish::kColourRangeFit);
    }
    return out;
}

std::string makeScratchDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fogdemo-bench-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void removeScratchDir(const std::string& dir)
{
    // makeScratchDir returns an empty name on failure.
    if (dir.empty())
        return;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                std::remove((dir + "/" + entry->d_name).c_str());
        }
        closedir(d);
    }
    // rmdir takes only an empty folder, so the entries go first.
    rmdir(dir.c_str());
}

}  // namespace bench
