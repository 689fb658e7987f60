// fogdemo-bench --digest: one checksum line per group of outputs of the code the benchmarks
// time, over large and awkward inputs (odd sizes, every reader variant, random block bytes,
// file and memory paths). Speed work is checked by comparing these lines before and after.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <squish.h>

#include "bench/bench_row.h"
#include "image/image_data.h"
#include "scene/demo_polygon.h"
#include "scene/gradient_noise.h"
#include "scene/material_table.h"
#include "scene/t3d_reader.h"
#include "scene/wave_surface.h"
#include "testing/bmp_file.h"
#include "testing/tga_file.h"

namespace bench {

namespace {

// FNV-1a over 64 bits.
struct Digest {
    // Starting state of the hash; a digest that was fed nothing reports this value.
    uint64_t h = 14695981039346656037ull;
    // The result depends on byte order, but not on how the bytes are split between calls: "ab"
    // then "c" equals "a" then "bc". Callers therefore add counts and sizes ahead of data of
    // varying length.
    void add(const void* data, size_t n)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's bytes as they lie in memory, so T must have no padding, whose contents
    // are not fixed. Floats count by their bits: 0.0 and −0.0 give different digests, and so does
    // a change in the last bit of rounding.
    template <typename T>
    void value(const T& v)
    {
        add(&v, sizeof v);
    }
    // The image comes by reference and ok by value. In a call such as d.image(image,
    // image.decompress()) the operation has finished before this body runs, so the fields hashed
    // here are those it left behind, on failure as well as on success.
    void image(const ImageData& image, bool ok)
    {
        value(ok);
        value(image.width);
        value(image.height);
        value(image.format);
        value(image.levelCount);
        // Guards against an image without pixels or levels; the result and the fields above still
        // count then. Otherwise the bytes of all levels are added in one go.
        if (image.pixels && image.levelCount > 0)
            add(image.pixels, image.getSize(0, image.levelCount));
    }
};

// A linear congruential generator modulo 2^64, started by setting state. Its sequence is the same
// on each run, but an added or removed draw shifts all later ones from the same generator.
struct Bytes {
    uint64_t state;
    uint8_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top byte is used because the low bits of such a generator repeat after very short
        // periods; the lowest one merely alternates.
        return static_cast<uint8_t>(state >> 56);
    }
    std::vector<uint8_t> make(size_t n)
    {
        std::vector<uint8_t> v(n);
        for (uint8_t& b : v)
            b = next();
        return v;
    }
};

// Sixteen hexadecimal digits with leading zeros, so lines from two builds can be compared as text.
// The cast makes the argument match the format whatever type uint64_t is.
void report(const char* name, const Digest& d)
{
    std::printf("%s %016llx\n", name, static_cast<unsigned long long>(d.h));
}

struct Size {
    int w, h;
};
// Mixes sizes that are not multiples of the 4x4 block, sides shorter than a block, and 1 x 300,
// where one side is already 1 while the other still has to shrink.
const Size ODD_SIZES[] = {{1024, 1024}, {1000, 601}, {333, 111}, {37, 5}, {5, 37}, {3, 3}, {2, 1}, {1, 1}, {1, 300}};

// --- S3TC ---

void digestDecompress()
{
    // The two arrays run in parallel: entry f of one belongs to entry f of the other, and the
    // choice of squishFormat below follows the same order.
    const int formats[] = {PIXEL_DXT1, PIXEL_DXT3, PIXEL_DXT5};
    const char* names[] = {"decompress.dxt1", "decompress.dxt3", "decompress.dxt5"};
    for (int f = 0; f < 3; ++f) {
        Digest d;
        // Each format starts its own generator with seed 1, 2 or 3, so its line does not depend on
        // the formats before it.
        Bytes random{static_cast<uint64_t>(f + 1)};
        for (const Size& s : ODD_SIZES) {
            // Random blocks reach every colour order, index and alpha code.
            ImageData probe;
            // The probe has no pixels; it only tells how many bytes the full chain of this size
            // and format takes, which must be known before the blocks can be made.
            probe.setPixels(nullptr, s.w, s.h, formats[f], false, true);
            std::vector<uint8_t> blocks = random.make(probe.getSize(0, probe.levelCount));
            ImageData image;
            // Same size, format and flags as the probe, so the image spans exactly the bytes in
            // blocks.
            image.setPixels(blocks.data(), s.w, s.h, formats[f], false, true);
            d.image(image, image.decompress());
        }
        // And blocks from a real compressor, with one level only.
        const int squishFormat = f == 0 ? squish::kDxt1 : f == 1 ? squish::kDxt3 : squish::kDxt5;
        // Four channels let libsquish, which takes RGBA, read the picture without a conversion.
        const Picture p = makePicture(300, 200, 4);
        // 300 x 200 pixels are 75 x 50 = 3750 blocks: 30,000 bytes for DXT1 and 60,000 for the
        // other two.
        std::vector<uint8_t> blocks(squish::GetStorageRequirements(300, 200, squishFormat));
        squish::CompressImage(p.pixels.data(), 300, 200, blocks.data(), squishFormat | squish::kColourRangeFit);
        ImageData image;
        image.setPixels(blocks.data(), 300, 200, formats[f], false, false);
        d.image(image, image.decompress());
        report(names[f], d);
    }
}

// --- mip chains ---

void digestMipChains()
{
    const int formats[] = {PIXEL_I8, PIXEL_RGB8, PIXEL_RGBA8, PIXEL_RGB565, PIXEL_I32F, PIXEL_RGB32F, PIXEL_RGBA32F};
    Digest d;
    // One generator serves all formats and sizes, so changing either list alters the input of the
    // cases after it.
    Bytes random{99};
    for (int format : formats) {
        for (const Size& s : ODD_SIZES) {
            std::vector<uint8_t> level0;
            // Random bytes read as floats would include NaNs and infinities. Float levels are made
            // from single bytes instead: 0 … 255 becomes −20 … 74.35, which covers negative,
            // fractional and above-one values.
            if (isFloatFormat(format)) {
                level0.resize(static_cast<size_t>(s.w) * s.h * getBytesPerPixel(format));
                for (size_t i = 0; i < level0.size() / 4; ++i) {
                    const float v = static_cast<float>(random.next()) * 0.37f - 20.0f;
                    // Copied bytewise because the buffer is a vector of bytes, not of floats.
                    std::memcpy(&level0[4 * i], &v, 4);
                }
            } else {
                level0 = random.make(static_cast<size_t>(s.w) * s.h * getBytesPerPixel(format));
            }
            ImageData image;
            image.setPixels(level0.data(), s.w, s.h, format, false, false);
            d.image(image, image.buildMipChain());
            // A chain built again over room the reader reserved.
            ImageData reserved;
            // Sized from the image whose chain was just built, so this has to come after
            // buildMipChain(). Everything beyond level 0 starts as zeros.
            std::vector<uint8_t> room(image.getSize(0, image.levelCount), 0);
            // Both builds start from the same level 0, and both results enter the digest, so a
            // change in either way of building shows up.
            std::memcpy(room.data(), level0.data(), level0.size());
            reserved.setPixels(room.data(), s.w, s.h, format, false, true);
            d.image(reserved, reserved.buildMipChain());
        }
    }
    report("mipchain", d);
}

// --- TGA and BMP files of every kind the readers take ---

// type 1 (mapped, mapBits 15/16/24/32), 2 (depth 16/24/32), 3 (grey); rle; top row first.
std::vector<uint8_t> makeTGA(Bytes& random, int type, int depth, int mapBits, bool rle, bool topDown, int w, int h)
{
    fixtures::TgaHeader header;
    // Adding 8 turns a TGA type into its run-length form: 1, 2 and 3 become 9, 10 and 11.
    header.type = type | (rle ? 8 : 0);
    header.width = w;
    header.height = h;
    header.depth = depth;
    // Bit 0x20 of the descriptor says that the first row stored is the top one.
    header.descriptor = topDown ? 0x20 : 0;
    // Three id bytes sit between header and colour map, so a reader that does not skip them takes
    // the map from the wrong place.
    header.idLength = 3;
    header.mapType = type == 1 ? 1 : 0;
    // The map's first entry stands for index 2, so with 250 entries the valid indices are 2 … 251.
    header.mapFirst = 2;
    header.mapLength = type == 1 ? 250 : 0;  // indices 252…255 are missing
    header.mapBits = type == 1 ? mapBits : 0;
    std::vector<uint8_t> b = fixtures::tgaFile(header, std::vector<uint8_t>(header.idLength, 'i'));
    // Entry sizes round up to whole bytes: 15 and 16 bits take 2, 24 take 3, 32 take 4. For
    // unmapped types the length is 0, so nothing is drawn from the generator.
    const std::vector<uint8_t> map = random.make(static_cast<size_t>(header.mapLength) * ((mapBits + 7) / 8));
    b.insert(b.end(), map.begin(), map.end());
    const int bpp = depth / 8;
    std::vector<uint8_t> pixel(bpp);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            for (uint8_t& v : pixel)
                v = type == 1 ? static_cast<uint8_t>(random.next() % 200 + 2) : random.next();  // inside the map
            if (!rle) {
                b.insert(b.end(), pixel.begin(), pixel.end());
                ++x;
                continue;
            }
            int n = 1 + random.next() % 5;
            // Packets end with their row: at x = 5 in a row of 7, a length of 4 is cut to 2. This
            // also makes x arrive exactly at w.
            n = n < w - x ? n : w - x;
            if (random.next() & 1) {
                // A repeat packet: high bit set, length less one in the low bits, then one pixel.
                // Three equal pixels start with 0x82.
                b.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
                b.insert(b.end(), pixel.begin(), pixel.end());
            } else {
                // A raw packet: length less one, then that many pixels. Three pixels start with
                // 0x02. Each is drawn afresh, so the one drawn at the top of the loop is not
                // written.
                b.push_back(static_cast<uint8_t>(n - 1));
                for (int k = 0; k < n; ++k) {
                    for (uint8_t& v : pixel)
                        v = type == 1 ? static_cast<uint8_t>(random.next() % 200 + 2) : random.next();
                    b.insert(b.end(), pixel.begin(), pixel.end());
                }
            }
            x += n;
        }
    }
    return b;
}

// bits 8 (palette of 200), 24 or 32 (BI_RGB, or bit fields with a 56-byte header).
std::vector<uint8_t> makeBMP(Bytes& random, int bits, bool bitfields, bool topDown, int w, int h)
{
    const uint32_t palette = bits == 8 ? 200 : 0;
    // BMP rows are padded to four bytes: 333 pixels of 24 bits are 999 bytes with a stride of
    // 1000.
    const size_t rowBytes = static_cast<size_t>(w) * bits / 8, stride = (rowBytes + 3) & ~static_cast<size_t>(3);
    fixtures::BmpLayout layout;
    layout.width = w;
    // A negative height marks a BMP whose rows run from the top down.
    layout.height = topDown ? -h : h;
    layout.bits = bits;
    layout.compression = bitfields ? 3 : 0;
    layout.infoSize = bitfields ? 56 : 40;
    layout.coloursUsed = palette;
    // Counts full strides, including the padding that the last row goes without: a 1x1 picture of
    // 24 bits states 4 bytes while its pixels take 3.
    layout.imageSize = static_cast<uint32_t>(stride * h);
    if (bitfields)
        layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    layout.palette = random.make(palette * 4);
    layout.extra.assign(6, 0);  // a gap before the pixels
    for (int y = 0; y < h; ++y) {
        // Palette indices stay in 0 … 199. The remainder is taken for 8 bits only, as the palette
        // size is 0 otherwise.
        for (size_t k = 0; k < rowBytes; ++k)
            layout.pixels.push_back(bits == 8 ? static_cast<uint8_t>(random.next() % palette) : random.next());
        // The last row may lack its padding.
        for (size_t k = rowBytes; k < stride && y + 1 < h; ++k)
            layout.pixels.push_back(0);
    }
    return fixtures::bmpFile(layout);
}

// Both paths of a reader: from memory, and from a file in the scratch folder.
void digestFile(Digest& d, const std::vector<uint8_t>& file, const std::string& path,
                bool (ImageData::*decode)(const uint8_t*, size_t, bool, bool),
                bool (ImageData::*read)(const char*, bool, bool))
{
    // Written once, then read by all four combinations of the two flags below.
    fixtures::writeFile(path, file.data(), file.size());
    for (int rgbOrder = 0; rgbOrder < 2; ++rgbOrder) {
        for (int reserve = 0; reserve < 2; ++reserve) {
            // Fresh images each time, so nothing left by one decode can influence the next. Memory
            // and file results are hashed one after the other, not compared with each other.
            ImageData fromMemory, fromFile;
            d.image(fromMemory, (fromMemory.*decode)(file.data(), file.size(), rgbOrder, reserve));
            d.image(fromFile, (fromFile.*read)(path.c_str(), rgbOrder, reserve));
        }
    }
    // Cut short, the file must still be refused the same way.
    ImageData cut;
    // The file must hold at least 7 bytes, since the subtraction is unsigned and would wrap.
    d.image(cut, (cut.*decode)(file.data(), file.size() - 7, true, false));
    std::remove(path.c_str());
}

void digestReaders(const std::string& dir)
{
    const Size sizes[] = {{1024, 768}, {333, 111}, {1, 1}, {7, 1}};
    Digest tga;
    // The same generator goes on into the BMP files, so changing the TGA cases changes the bmp
    // line too.
    Bytes random{7};
    struct Kind {
        int type, depth, mapBits;
    } kinds[] = {{1, 8, 15}, {1, 8, 16}, {1, 8, 24}, {1, 8, 32}, {2, 16, 0}, {2, 24, 0}, {2, 32, 0}, {3, 8, 0}};
    // 8 kinds, packed or not, both row orders and 4 sizes make 128 files, each adding nine images
    // to the digest.
    for (const Kind& k : kinds)
        for (int rle = 0; rle < 2; ++rle)
            for (int top = 0; top < 2; ++top)
                for (const Size& s : sizes)
                    digestFile(tga, makeTGA(random, k.type, k.depth, k.mapBits, rle, top, s.w, s.h), dir + "/a.tga",
                               &ImageData::decodeTGA, &ImageData::readTGA);
    // A mapped file with an index past its map is refused.
    std::vector<uint8_t> bad = makeTGA(random, 1, 8, 24, false, false, 16, 16);
    // In an unpacked 8-bit file the last byte is the last pixel's index; 255 lies beyond the map's
    // last index, 251.
    bad.back() = 255;
    digestFile(tga, bad, dir + "/a.tga", &ImageData::decodeTGA, &ImageData::readTGA);
    report("tga", tga);

    Digest bmp;
    // Bit fields are tried with 32 bits only, which makes four layouts, each in both row orders
    // and 4 sizes: 32 files.
    for (int bits : {8, 24, 32})
        for (int fields = 0; fields < (bits == 32 ? 2 : 1); ++fields)
            for (int top = 0; top < 2; ++top)
                for (const Size& s : sizes)
                    digestFile(bmp, makeBMP(random, bits, fields, top, s.w, s.h), dir + "/a.bmp", &ImageData::decodeBMP,
                               &ImageData::readBMP);
    report("bmp", bmp);
}

// --- noise, wave surface, level reader ---

void digestNoise()
{
    Digest d;
    // A million points on a regular grid that crosses zero on all three axes; x, for example, runs
    // from −18.5 to about 18.24.
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            for (int k = 0; k < 100; ++k)
                d.value(GradientNoise::noise(-18.5f + 0.3711f * i, -11.25f + 0.2297f * j, -7.1f + 0.1593f * k));
    Bytes random{5};
    for (int n = 0; n < 200000; ++n) {
        float c[3];
        for (float& v : c) {
            // Separate statements fix the order of the three draws; within one expression the
            // compiler could choose it, and the digest would vary.
            int32_t bits = random.next() << 16;
            bits |= random.next() << 8;
            bits |= random.next();
            // The 24 bits become a whole number from −8388608 to 8388607, which a float holds
            // exactly. Dividing by a power of two from 1 to 2^23 spreads the inputs over many
            // magnitudes.
            v = static_cast<float>(bits - (1 << 23)) / static_cast<float>(1 << (random.next() % 24));
        }
        d.value(GradientNoise::noise(c[0], c[1], c[2]));
    }
    // Picked by hand: both zeros, whole numbers, a value just below 4096 and one close to zero,
    // with the sign flipped for the second coordinate.
    for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 255.0f, 256.0f, -4096.0f, 4095.999f, 1e-30f, 3000.5f})
        d.value(GradientNoise::noise(v, -v, v * 0.5f));
    report("noise", d);
}

void digestWave()
{
    Digest d;
    for (int frame = 0; frame < 300; ++frame) {
        // Time comes from the frame number rather than a running sum, so no rounding error builds
        // up.
        const float time = frame * 0.37f;
        WaveSurface::rebuild(time, Vector3(-2000.0f + 13.0f * frame, 3700.0f + 9.0f * frame, -600.0f + 4.0f * frame));
        // vertices() gives the surface's shared buffer, so each frame is hashed before the next
        // rebuild.
        d.add(WaveSurface::vertices(),
              sizeof(float) * WaveSurface::GRID * WaveSurface::GRID * WaveSurface::FLOATS_PER_VERTEX);
    }
    // Heights of the caller's own, steep and flat.
    float* v = WaveSurface::vertices();
    // Every third vertex gets height 0 and the others a scattered value below 1000: the first four
    // are 0, 919, 838 and 0. Neighbours thus differ steeply.
    for (int i = 0; i < WaveSurface::GRID * WaveSurface::GRID; ++i)
        v[i * WaveSurface::FLOATS_PER_VERTEX + 1] = static_cast<float>((i * 7919) % 1000) * (i % 3 ? 1.0f : 0.0f);
    // Called without a rebuild, so it works on the heights just written.
    WaveSurface::updateReflections(Vector3(-2000, 3800.5f, 0));
    d.add(v, sizeof(float) * WaveSurface::GRID * WaveSurface::GRID * WaveSurface::FLOATS_PER_VERTEX);
    report("wave", d);
}

void digestPolygons(Digest& d, const GrowArray<ScenePolygon*>& polygons, const MaterialTable& materials)
{
    // The polygon count, and each vertex count before its vertices, keep the same numbers grouped
    // differently from looking alike.
    d.value(polygons.count);
    for (const ScenePolygon* p : polygons) {
        d.value(p->vertexCount);
        d.add(p->vertices, sizeof(Vector3) * p->vertexCount);
        d.value(p->plane);
        d.value(p->textureOrigin);
        d.value(p->uDirection);
        d.value(p->vDirection);
        d.value(p->uScale);
        d.value(p->vScale);
        d.value(p->flags);
        // A material's address differs between runs, so its position in the table is hashed
        // instead; −1 means that no entry has it.
        int material = -1;
        for (int i = 0; i < materials.entries.count; ++i)
            if (materials.entries[i]->material == p->material)
                material = i;
        d.value(material);
    }
}

void digestLevel(const std::string& dir)
{
    MaterialTable materials;
    // The widths passed are 64, 128, 256, 64 and 128, and only the second texture gets flag 0x20,
    // so mixed-up entries can show in the polygons.
    for (int i = 0; i < 5; ++i)
        materials.add(fixtures::LEVEL_TEXTURES[i], 64 << (i % 3), 256, new Material{i}, i == 1 ? 0x20 : 0);
    Digest d;
    const std::string text = fixtures::makeLevelText(20u << 20);
    const std::string path = dir + "/level.t3d";
    fixtures::writeFile(path, text.data(), text.size());
    {
        // The block ends the reader and the array before the short texts begin.
        GrowArray<ScenePolygon*> polygons;
        T3DReader reader;
        reader.load(path.c_str(), polygons, materials, createDemoPolygon, DemoPolygonFilter, Vector3(-2000, 3500, 0));
        // Has to run before the loop below deletes the polygons, as the array holds only pointers
        // to them.
        digestPolygons(d, polygons, materials);
        for (ScenePolygon* p : polygons)
            delete p;
    }
    std::remove(path.c_str());
    // Texts that bend the rules: long tokens, numbers the quick conversions must leave to the
    // C library, signs, names in numbers' places, unbalanced blocks, a cut end.
    const char* odd[] = {
        "Begin Polygon Texture=casWAL Flags=4\n Origin +1.5,+2.25,-3.125 TextureU +1,+0,+0 TextureV +0,+1,+0\n"
        " Vertex +123456789012345678901234567890.5,-0.000000000000000000001,+1.00000000000000011102230246251565404236316680908203125\n"
        " Vertex +9007199254740993,-4503599627370497.5,+0.1\n Vertex +.5,-5.,+1.2.3\n"
        " Vertex -inf,+nan,-x\n Vertex +179769313486231570000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000,+1e5,-0x10\n"
        " Vertex +9007199254740992,-9007199254740993,+0.0000000000000000000001\n"
        " Vertex +0.00000000000000000000001,-0.1234567890123456789012,+123456789012345.6\n"
        " Vertex +00000000000000000000000000001.5,-4503599627370495.5,+0.3\n"
        " Pan U=-4 V=8.75\nEnd Polygon\n",
        "Begin Actor\n Location=(X=-12.5,Z=7,Q=3,Y=.25)\n Begin Polygon Flags=-0\n Vertex +0,+0,+0 Vertex +1,+0,+0 Vertex +0,+1,+0\n"
        "End Polygon End Actor End End End Begin Polygon Flags=99999999999999 Vertex + 1 , + 2 , + 3",
        "Begin Actor Group Begin Polygon Vertex +1,+2,+3 End Polygon End Actor Begin Polygon Flags=256 End Polygon"
        " Begin Polygon Texture=Lava-Dirt Pan U=3 V=-2 Vertex +1,+1,+1 Vertex +2,+1,+1 Vertex +1,+2,+1 Vertex +1,+1,+2 End Polygon",
    };
    for (const char* text : odd) {
        // A new reader and array for each text, so a block left open by one cannot carry over into
        // the next.
        GrowArray<ScenePolygon*> polygons;
        T3DReader reader;
        reader.setText(text);
        // Parses from memory, where the level above went through a file; the materials are the
        // same table.
        reader.parse(polygons, materials, createDemoPolygon, DemoPolygonFilter, Vector3(1, 2, 3));
        digestPolygons(d, polygons, materials);
        for (ScenePolygon* p : polygons)
            delete p;
    }
    report("t3d", d);
}

}  // namespace

// Prints nine lines in a fixed order. The noise tables must be filled beforehand from a fixed
// seed, as main() does, and scratchDir must exist because the reader and level groups write files
// there.
int printOutputDigests(const std::string& scratchDir)
{
    digestDecompress();
    digestMipChains();
    digestReaders(scratchDir);
    digestNoise();
    digestWave();
    digestLevel(scratchDir);
    return 0;
}

}  // namespace bench
