// Benchmark inputs: the detail pictures, their files, S3TC chains by libsquish and the
// level text. Everything comes from fixed seeds, so each run measures the same bytes.
#include "bench/bench_inputs.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

#include <squish.h>

#include "framework/little_endian.h"
#include "image/image_data.h"

namespace bench {

namespace {

using littleendian::appendLE16;
using littleendian::appendLE32;

// --- detail noise ---

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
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
    const int cx = x / cell, cy = y / cell;
    float fx = static_cast<float>(x % cell) / cell, fy = static_cast<float>(y % cell) / cell;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = lattice(cx, cy, seed), b = lattice(cx + 1, cy, seed);
    const float c = lattice(cx, cy + 1, seed), d = lattice(cx + 1, cy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Five octaves from 128-pixel cells down to 8-pixel ones, plus a little per-pixel grain.
float detail(int x, int y, uint32_t seed)
{
    float sum = 0, weight = 0, amplitude = 1;
    for (int cell = 128; cell >= 8; cell /= 2, amplitude *= 0.6f) {
        sum += amplitude * valueNoise(x, y, cell, seed + cell);
        weight += amplitude;
    }
    const float grain = lattice(x, y, seed ^ 0x5555u) - 0.5f;
    return sum / weight + 0.04f * grain;
}

uint8_t toByte(float v, int levels)
{
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    if (levels > 1)
        v = std::floor(v * (levels - 1) + 0.5f) / (levels - 1);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// --- file plumbing ---

// Pixel x of row y as the file stores it: blue, green, red[, alpha].
void appendStored(std::vector<uint8_t>& out, const Picture& p, int x, int y)
{
    const uint8_t* s = p.pixels.data() + (static_cast<size_t>(y) * p.width + x) * p.channels;
    out.push_back(s[2]);
    out.push_back(s[1]);
    out.push_back(s[0]);
    if (p.channels == 4)
        out.push_back(s[3]);
}

bool samePixel(const Picture& p, int x0, int x1, int y)
{
    const uint8_t* row = p.pixels.data() + static_cast<size_t>(y) * p.width * p.channels;
    return std::memcmp(row + x0 * p.channels, row + x1 * p.channels, p.channels) == 0;
}

// One row as run-length packets: a run of two or more equal pixels becomes a run packet,
// everything between runs raw packets; no packet crosses the row's end.
void appendRleRow(std::vector<uint8_t>& out, const Picture& p, int y)
{
    int x = 0;
    while (x < p.width) {
        int run = 1;
        while (x + run < p.width && run < 128 && samePixel(p, x, x + run, y))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            appendStored(out, p, x, y);
            x += run;
            continue;
        }
        int raw = 1;
        while (x + raw < p.width && raw < 128 && !(x + raw + 1 < p.width && samePixel(p, x + raw, x + raw + 1, y)))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (int k = 0; k < raw; ++k)
            appendStored(out, p, x + k, y);
        x += raw;
    }
}

// Through an ImageData that borrows a copy of the pixels, by the writer of the path's kind.
std::vector<uint8_t> writeWithImage(const Picture& p, const std::string& path, int quality = 0)
{
    std::vector<uint8_t> copy = p.pixels;
    ImageData image;
    image.setPixels(copy.data(), p.width, p.height, p.channels == 4 ? PIXEL_RGBA8 : PIXEL_RGB8, false, false);
    const bool ok = image.writeImageFile(path.c_str(), true, quality);
    std::vector<uint8_t> bytes = ok ? readWholeFile(path) : std::vector<uint8_t>();
    std::remove(path.c_str());
    return bytes;
}

// --- level text ---

struct Random {
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    // A coordinate: on the 8-unit grid most of the time, else with three decimals.
    double coordinate(int range)
    {
        if (below(3) != 0)
            return 8.0 * (below(2 * range / 8) - range / 8);
        return (below(2000 * range) - 1000 * range) / 1000.0;
    }
};

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0)
        out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

void appendVector(std::string& out, const char* keyword, double x, double y, double z)
{
    appendf(out, "            %-9s%+013.6f,%+013.6f,%+013.6f\n", keyword, x, y, z);
}

// Three coordinates drawn in order (the order in which a call's arguments are evaluated
// differs between compilers, so draws are never made inside one argument list).
struct Triple {
    double x, y, z;
};
Triple coordinates(Random& random, int rangeXY, int rangeZ)
{
    Triple t;
    t.x = random.coordinate(rangeXY);
    t.y = random.coordinate(rangeXY);
    t.z = random.coordinate(rangeZ);
    return t;
}

void appendVector(std::string& out, const char* keyword, const Triple& t) { appendVector(out, keyword, t.x, t.y, t.z); }

void appendPolygon(std::string& out, Random& random)
{
    static const int FLAG_CHOICES[] = {0, 0, 0, 0, 0, 0, 0, 0, 0x4, 0x400000, 0x4000000, 0x100, 0x1, -64};
    const char* texture = LEVEL_TEXTURES[random.below(5)];
    if (random.below(40) == 0)
        texture = random.below(2) ? "dirt_SU" : "NoSuchTexture";
    appendf(out, "        Begin Polygon Texture=%s Flags=%d\n", texture,
            FLAG_CHOICES[random.below(sizeof FLAG_CHOICES / sizeof FLAG_CHOICES[0])]);
    appendVector(out, "Origin", coordinates(random, 2048, 512));
    const double nx = (random.below(2001) - 1000) / 1000.0, ny = (random.below(2001) - 1000) / 1000.0;
    const double length = std::sqrt(nx * nx + ny * ny + 1.0);
    appendVector(out, "Normal", nx / length, ny / length, 1.0 / length);
    const int panU = random.below(65) - 32, panV = random.below(65) - 32;
    appendf(out, "            Pan      U=%d V=%d\n", panU, panV);
    const double ux = random.below(2) ? 1.0 : 0.707107, uy = random.below(2) ? 0.0 : -0.707107;
    appendVector(out, "TextureU", ux, uy, 0.0);
    const double vy = random.below(4) ? 1.0 : 0.5, vz = random.below(2) ? 0.0 : -0.25;
    appendVector(out, "TextureV", 0.0, vy, vz);
    const int corners = 3 + random.below(6);
    for (int k = 0; k < corners; ++k)
        appendVector(out, "Vertex", coordinates(random, 4096, 1024));
    out += "        End Polygon\n";
}

}  // namespace

const char* const LEVEL_TEXTURES[5] = {"Dirt_su", "CasWAL", "Lava-Dirt", "Rock_ru", "Sky_blue"};

Picture makePicture(int width, int height, int channels, int levels)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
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
                const float dx = u - 0.5f, dy = v - 0.5f;
                out[3] = toByte(1.2f - 1.8f * std::sqrt(dx * dx + dy * dy) + 0.5f * (detail(x, y, 4) - 0.5f), levels);
            }
        }
    }
    return p;
}

std::vector<uint8_t> encodeRleTGA(const Picture& p)
{
    std::vector<uint8_t> out;
    out.reserve(18 + p.pixels.size() + p.pixels.size() / 64);
    out.push_back(0);   // no image ID
    out.push_back(0);   // no colour map
    out.push_back(10);  // run-length true colour
    for (int i = 0; i < 5; ++i)
        out.push_back(0);  // colour map fields
    appendLE16(out, 0);
    appendLE16(out, 0);  // origin
    appendLE16(out, static_cast<unsigned>(p.width));
    appendLE16(out, static_cast<unsigned>(p.height));
    out.push_back(static_cast<uint8_t>(p.channels * 8));
    out.push_back(static_cast<uint8_t>(p.channels == 4 ? 8 : 0));  // alpha bits, bottom row first
    for (int y = p.height - 1; y >= 0; --y)
        appendRleRow(out, p, y);
    return out;
}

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
        std::memcpy(&rgba[4 * i], &p.pixels[i * p.channels], 3);
        rgba[4 * i + 3] = p.channels == 4 ? p.pixels[i * p.channels + 3] : 255;
    }
    ImageData chain;
    chain.setPixels(rgba.data(), p.width, p.height, PIXEL_RGBA8, false, false);
    chain.buildMipChain();
    std::vector<uint8_t> out;
    for (int level = 0; level < chain.levelCount; ++level) {
        const int w = chain.getWidth(level), h = chain.getHeight(level);
        const size_t at = out.size();
        out.resize(at + squish::GetStorageRequirements(w, h, squishFormat));
        // The range fit is the quick compressor; its blocks use every index and, for DXT1
        // with transparent texels, the three-colour mode as well.
        squish::CompressImage(chain.getPixels(level), w, h, out.data() + at, squishFormat | squish::kColourRangeFit);
    }
    return out;
}

std::string makeLevelText(size_t targetBytes)
{
    Random random{20240611};
    std::string out;
    out.reserve(targetBytes + 4096);
    out += "Begin Map Name=BenchLevel\n";
    for (int actor = 0; out.size() < targetBytes; ++actor) {
        appendf(out, "Begin Actor Class=Brush Name=Brush%d\n", actor);
        if (random.below(12) == 0)
            out += "    Group=\"Builder\"\n";
        const Triple location = coordinates(random, 4096, 512);
        appendf(out, "    Location=(X=%.6f,Y=%.6f,Z=%.6f)\n", location.x, location.y, location.z);
        appendf(out, "    Begin Brush Name=Model%d\n        Begin PolyList\n", actor);
        for (int polygons = 6 + random.below(9); polygons > 0; --polygons)
            appendPolygon(out, random);
        out += "        End PolyList\n    End Brush\nEnd Actor\n";
    }
    out += "End Map\n";
    return out;
}

std::string makeScratchDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fogdemo-bench-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void removeScratchDir(const std::string& dir)
{
    if (dir.empty())
        return;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                std::remove((dir + "/" + entry->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

bool writeWholeFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> readWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

}  // namespace bench
