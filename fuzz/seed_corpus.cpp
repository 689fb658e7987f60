// The fuzz targets' seed corpora, made by code: small valid files of every kind each reader
// takes (written by the image library's own writers, or by the fixture library's builders
// for the variants those writers do not make: libpng, libjpeg and libvorbisenc files and
// files put together field by field), a few slightly damaged ones, and console sessions.
// Deterministic: the same files on every run.
//   fuzz_seed_corpus OUTPUT_FOLDER   writes OUTPUT_FOLDER/<target>/<name> for every target
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "framework/little_endian.h"
#include "image/image_data.h"
#include "testing/bmp_file.h"
#include "testing/camera_path_file.h"
#include "testing/dds_file.h"
#include "testing/demo_file.h"
#include "testing/jpeg_file.h"
#include "testing/level_text.h"
#include "testing/ogg_vorbis_encoder.h"
#include "testing/png_file.h"
#include "testing/tga_file.h"
#include "testing/wav_file.h"
#include "testing/whole_file.h"
#include "testing/written_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Set once by main before any seed is made; seed() builds its folders from it and written() puts
// its scratch files there.
std::string outputRoot;

// Makes one level only, so the parent must exist. The result is ignored because the folder is
// often there already; a real failure shows up when the file write in seed() fails.
void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }

// Stays set once a write or an image writer fails. The remaining seeds are still made, and main
// turns the flag into exit code 1.
bool failed = false;

void seed(const char* target, const std::string& name, const Bytes& bytes)
{
    // The folder is made again for each file, which costs one refused mkdir and spares the callers
    // any order of set-up.
    const std::string folder = outputRoot + "/" + target;
    makeFolder(folder);
    if (!fixtures::writeFile(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "fuzz_seed_corpus: cannot write %s/%s\n", folder.c_str(), name.c_str());
        failed = true;
    }
}

void seedText(const char* target, const std::string& name, const std::string& text)
{
    // Copies the characters without a terminating zero, so the file ends exactly where the text
    // does and empty text gives an empty file.
    seed(target, name, Bytes(text.begin(), text.end()));
}

// --- byte building ---

void set32(Bytes& b, size_t at, uint32_t v) { littleendian::putLE32(&b[at], v); }

// A deterministic byte pattern (a small linear congruential sequence).
struct Pattern {
    // The start value is the whole identity of a sequence: the same start gives the same bytes,
    // which keeps the corpus reproducible.
    uint32_t state;
    // Unsigned arithmetic wraps modulo 2^32, as the sequence needs. The result is taken from bits
    // 16 to 23 because the low bits of such a generator repeat after very few steps. A state of 1
    // becomes 0x41C67EA6 and yields 0xC6.
    uint8_t next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 16);
    }
};

// --- pictures through the image library's writers ---

// A small picture with gradients and a little noise, so every coder has something to do.
void fillPicture(ImageData& image, int width, int height, int format)
{
    // Also the number of bytes in a pixel here, as each channel takes one byte.
    const int channels = getChannelCount(format);
    uint8_t* pixels = new uint8_t[static_cast<size_t>(width) * height * channels];
    // Seeded from the shape and format, so a given shape has the same noise for each writer and on
    // each run.
    Pattern noise{static_cast<uint32_t>(width * 31 + height * 7 + format)};
    // The sum may pass 255 and wraps in the cast to a byte, which adds sharp edges to the
    // gradients: x = 4, y = 2, c = 2 gives 160 + 50 + 140 = 350, stored as 94 before noise.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(
                    x * 40 + y * 25 + c * 70 + (noise.next() & 15));
    image.setPixels(pixels, width, height, format, true, false);
}

Bytes written(const ImageData& image, const char* extension)
{
    // The picture goes through a file in the output root, not in a target's folder, so the scratch
    // file does not become a seed.
    const Bytes bytes = fixtures::writtenImageFile(image, outputRoot + "/.scratch" + extension, 75);
    // An empty result counts as a failure. It is still returned, and addImage() drops it, so a
    // failed writer leaves no empty seed behind.
    if (bytes.empty()) {
        std::fprintf(stderr, "fuzz_seed_corpus: the %s writer made nothing\n", extension);
        failed = true;
    }
    return bytes;
}

// Kept in memory rather than written at once, because writeImageSeeds() uses each file twice: as
// it is, and behind a selector byte.
struct NamedFile {
    std::string name;
    Bytes bytes;
};

// Every image seed, by reader: index 0 DDS, 1 TGA, 2 BMP, 3 PCX, 4 PNG, 5 JPEG.
std::vector<NamedFile> imageSeeds[6];

void addImage(int kind, const std::string& name, const Bytes& bytes)
{
    // The kind must be 0 to 5 and is not checked. Empty bytes are skipped; written() has already
    // recorded that failure.
    if (!bytes.empty())
        imageSeeds[kind].push_back({name, bytes});
}

// Tries each small shape with each of the six writers, leaving out the pairs that
// isWritableFormat() rejects. The shapes have odd sides, a single pixel and one, three and four
// channels, so row padding and the smallest size are both met.
void writerSeeds()
{
    struct Shape {
        int width, height, format;
        const char* name;
    } shapes[] = {{5, 3, PIXEL_RGB8, "rgb-5x3"},
                  {4, 4, PIXEL_RGBA8, "rgba-4x4"},
                  {7, 2, PIXEL_I8, "grey-7x2"},
                  {1, 1, PIXEL_RGB8, "rgb-1x1"}};
    // The position here is the kind passed to addImage(), so the order must match imageSeeds and
    // IMAGE_TARGETS.
    const char* extensions[6] = {".dds", ".tga", ".bmp", ".pcx", ".png", ".jpg"};
    for (const Shape& s : shapes) {
        ImageData image;
        fillPicture(image, s.width, s.height, s.format);
        for (int kind = 0; kind < 6; ++kind) {
            if (isWritableFormat(extensions[kind], s.format))
                addImage(kind, std::string("writer-") + s.name, written(image, extensions[kind]));
        }
    }
    // A DDS file with its whole mip chain.
    ImageData chain;
    // The sides differ so that one reaches 1 before the other: 8x4, 4x2, 2x1, 1x1.
    fillPicture(chain, 8, 4, PIXEL_RGBA8);
    chain.buildMipChain();
    addImage(0, "writer-rgba-8x4-chain", written(chain, ".dds"));
}

// --- DDS files the writer does not make: S3TC blocks and 5-6-5 pixels, headers filled in
// as a writer fills them ---

void ddsSeeds()
{
    // Bytes in one 4x4 block: the 16-byte formats put 8 bytes of alpha before the 8 bytes of
    // colour.
    const struct {
        const char* fourCC;
        int blockBytes;
    } blocks[] = {{"DXT1", 8}, {"DXT3", 16}, {"DXT5", 16}};
    for (const auto& b : blocks) {
        // 8x8 with its chain: 4 blocks, then 1, 1, 1.
        Bytes file = fixtures::ddsHeader(8, 8, 4, b.fourCC, 0, true);
        // The last character of the code is mixed in because DXT3 and DXT5 share a block size:
        // they start from 1232 + 51 and 1232 + 53 and so get different data.
        Pattern p{static_cast<uint32_t>(b.blockBytes) * 77u + static_cast<uint8_t>(b.fourCC[3])};
        // Seven blocks are the four of level 0 and one for each smaller level, since a 4x4, 2x2 or
        // 1x1 level still takes a whole block. That is 56 bytes for DXT1 and 112 for the others.
        for (int i = 0; i < 7 * b.blockBytes; ++i)
            file.push_back(p.next());
        addImage(0, std::string("blocks-") + b.fourCC + "-8x8-chain", file);
        // 5x3: a partial block row and column.
        Bytes odd = fixtures::ddsHeader(5, 3, 0, b.fourCC, 0, true);
        // Width 5 rounds up to two blocks and height 3 to one, so two blocks hold the picture
        // although most of the second lies outside it.
        for (int i = 0; i < 2 * b.blockBytes; ++i)
            odd.push_back(p.next());
        addImage(0, std::string("blocks-") + b.fourCC + "-5x3", odd);
    }
    // DXT1 blocks in both colour orders (with and without the transparent entry).
    Bytes order = fixtures::ddsHeader(4, 4, 0, "DXT1", 0, true);
    const uint8_t twoBlocks[8] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4};
    order.insert(order.end(), twoBlocks, twoBlocks + 8);
    addImage(0, "blocks-DXT1-transparent", order);

    Bytes rgb565 = fixtures::ddsHeader(4, 2, 2, nullptr, 16, true);
    // This generator also fills the cut chain below, so adding or moving a draw here changes that
    // file's bytes too.
    Pattern p{565};
    // Eight pixels for 4x2 and two for 2x1, at two bytes each: 20 bytes.
    for (int i = 0; i < (8 + 2) * 2; ++i)
        rgb565.push_back(p.next());
    addImage(0, "rgb565-4x2-chain", rgb565);
    // A chain that claims more levels than the file holds.
    Bytes cut = fixtures::ddsHeader(4, 4, 3, nullptr, 32, true);
    // Three levels of 4-byte pixels would need 64 + 16 + 4 = 84 bytes. The file has 72, so level 0
    // is whole and level 1 stops halfway.
    for (int i = 0; i < 16 * 4 + 8; ++i)
        cut.push_back(p.next());
    addImage(0, "rgba-4x4-cut-chain", cut);
}

// --- TGA variants: colour maps, run-length packets, 16-bit, top-down ---

fixtures::TgaHeader tgaHeader(int type, int width, int height, int depth, int descriptor)
{
    // Fields without a parameter, such as the identifier length and the colour map, keep the
    // defaults of TgaHeader; callers that need them set them afterwards.
    fixtures::TgaHeader h;
    h.type = type;
    h.width = width;
    h.height = height;
    h.depth = depth;
    h.descriptor = descriptor;
    return h;
}

void tgaSeeds()
{
    Pattern p{0x7A};
    // Repeats the same picture with colour map entries of two, three and four bytes.
    for (int mapBits : {16, 24, 32}) {
        fixtures::TgaHeader h = tgaHeader(1, 4, 3, 8, 0);
        // Must equal the number of identifier bytes put first in rest, or a reader would start the
        // colour map at the wrong place.
        h.idLength = 3;
        h.mapType = 1;
        // The map starts at index 2, so a reader has to subtract this base before looking up an
        // entry.
        h.mapFirst = 2;
        h.mapLength = 6;
        h.mapBits = mapBits;
        // The order is fixed by the format: identifier, then colour map, then pixels.
        Bytes rest = {'a', 'b', 'c'};
        // Entry size is rounded up to whole bytes: 16 bits give 2, 24 give 3 and 32 give 4.
        for (int i = 0; i < 6 * ((mapBits + 7) / 8); ++i)
            rest.push_back(p.next());
        // The twelve indices of the 4x3 picture run from 2 to 7 and repeat, which stays within the
        // six entries that start at 2.
        for (int i = 0; i < 12; ++i)
            rest.push_back(static_cast<uint8_t>(2 + i % 6));
        addImage(1, "mapped-" + std::to_string(mapBits), fixtures::tgaFile(h, rest));
    }
    // Run-length true colour, top-down: a run of 3, a literal packet of 2, a run of 7.
    addImage(1, "rle-24-top-down",
             fixtures::tgaFile(tgaHeader(10, 4, 3, 24, 0x20),
                               {0x82, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6, 0x86, 200, 100, 50}));
    // Run-length colour-mapped and grey.
    fixtures::TgaHeader mapped = tgaHeader(9, 3, 2, 8, 0);
    mapped.mapType = 1;
    mapped.mapLength = 2;
    mapped.mapBits = 24;
    // The first six bytes are the two map entries. 0x82 then repeats index 1 three times and 0x02
    // introduces three literal indices: six pixels for 3x2.
    addImage(1, "rle-mapped", fixtures::tgaFile(mapped, {0, 0, 255, 0, 255, 0, 0x82, 1, 0x02, 0, 1, 0}));
    // A single run covers the row: the low seven bits of 0x84 are 4, and the count is one more.
    addImage(1, "rle-grey", fixtures::tgaFile(tgaHeader(11, 5, 1, 8, 0), {0x84, 128}));
    // 16-bit pixels (x-5-5-5 with the alpha bit) and 32-bit run-length.
    Bytes sixteen;
    // Six pixels of two bytes each.
    for (int i = 0; i < 12; ++i)
        sixteen.push_back(p.next());
    addImage(1, "true-16", fixtures::tgaFile(tgaHeader(2, 3, 2, 16, 0), sixteen));
    // One run of four 4-byte pixels fills the picture. In the descriptor, 0x20 means top row first
    // and the low bits give 8 bits of alpha.
    addImage(1, "rle-32", fixtures::tgaFile(tgaHeader(10, 2, 2, 32, 0x28), {0x83, 1, 2, 3, 4}));
}

// --- BMP variants: palettes, bit fields, top-down, padded rows ---

// The fields a writer fills in: the image size and a resolution of 72 dots per inch.
fixtures::BmpLayout bmpLayout(int width, int height, int bits, const Bytes& pixels)
{
    fixtures::BmpLayout b;
    b.width = width;
    // A negative height is passed on unchanged; in BMP it means that the rows are stored top
    // first.
    b.height = height;
    b.bits = bits;
    b.pixels = pixels;
    b.imageSize = static_cast<uint32_t>(pixels.size());
    // 72 dots per inch divided by 0.0254 metres per inch is 2834.6, rounded up.
    b.pixelsPerMetre = 2835;
    return b;
}

void bmpSeeds()
{
    Pattern p{0xB3};
    Bytes indices;  // 3x2, rows padded to 4 bytes
    // The rows hold 0, 1, 2 and 1, 2, 3, so each of the four palette entries is used, and each row
    // gets one zero byte of padding.
    for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 3; ++x)
            indices.push_back(static_cast<uint8_t>((x + r) % 4));
        indices.push_back(0);
    }
    fixtures::BmpLayout palette = bmpLayout(3, 2, 8, indices);
    // Must match the number of entries added below. An 8-bit picture may have 256, and a reader
    // that assumed so would take the pixels for palette.
    palette.coloursUsed = 4;
    // Each entry is four bytes: blue, green, red and an unused zero.
    for (int i = 0; i < 4; ++i)
        palette.palette.insert(palette.palette.end(), {static_cast<uint8_t>(i * 60), static_cast<uint8_t>(255 - i * 60),
                                                       static_cast<uint8_t>(i * 30), 0});
    addImage(2, "palette-4-colours", fixtures::bmpFile(palette));

    Bytes pixels32;
    for (int i = 0; i < 2 * 2 * 4; ++i)
        pixels32.push_back(p.next());
    fixtures::BmpLayout fields = bmpLayout(2, 2, 32, pixels32);
    // Compression 3 says that colour masks describe the pixels; the three set next put red in bits
    // 16-23, green in 8-15 and blue in 0-7.
    fields.compression = 3;
    fields.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    addImage(2, "bitfields-32", fixtures::bmpFile(fields));
    fixtures::BmpLayout v4 = bmpLayout(2, 2, 32, pixels32);
    v4.compression = 3;
    // The 108-byte version 4 header has the mask fields inside it, where the plain 40-byte header
    // has them following. The pixels are the same as in the file before.
    v4.infoSize = 108;
    addImage(2, "bitfields-v4-header", fixtures::bmpFile(v4));

    Bytes padded;  // 3x2 at 24 bits: 9 bytes a row, padded to 12; the last row unpadded
    for (int i = 0; i < 12 + 9; ++i)
        padded.push_back(p.next());
    // The image size field becomes 21, less than two padded rows would take, so a reader that
    // insists on 24 bytes would reject the file.
    addImage(2, "rgb-24-top-down", fixtures::bmpFile(bmpLayout(3, -2, 24, padded)));
}

// --- PNG variants through libpng: palettes, low bit depths, 16 bits, transparency, gamma,
// background, grey with alpha, interlacing ---

struct PngSpec {
    // One row of the table in pngSeeds(); the name is also the end of the seed's file name.
    const char* name;
    int width, height, bitDepth, colourType;
    bool interlaced, transparency, gamma, background;
};

int samplesPerPixel(int colourType)
{
    // Counts samples, not bytes: encodePng() multiplies by the bit depth to get the row size. A
    // palette pixel is one sample, its index.
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
    }
}

Bytes encodePng(const PngSpec& s)
{
    fixtures::PngPicture picture;
    picture.width = s.width;
    picture.height = s.height;
    picture.depth = s.bitDepth;
    picture.colourType = s.colourType;
    picture.interlaced = s.interlaced;
    const bool palette = s.colourType == PNG_COLOR_TYPE_PALETTE;
    // Four colours of three bytes each: red, green, blue and white. The samples made below must
    // therefore stay within indices 0 to 3.
    if (palette)
        picture.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // What the bytes mean depends on the colour type: for a palette they are the alpha of entries
    // 0 and 1, the others staying opaque; for RGB and grey they name the one colour that is
    // transparent. PNG forbids this chunk for types with alpha, and the table does not ask for it
    // there.
    if (s.transparency)
        picture.transparency = palette ? Bytes{0, 128} : s.colourType == PNG_COLOR_TYPE_RGB ? Bytes{1, 1, 1} : Bytes{1};
    // About 1 / 2.2, the usual file gamma.
    if (s.gamma)
        picture.gamma = 0.45455;
    if (s.background) {
        picture.hasBackground = true;
        picture.background = {1, 20, 30, 40, 50};
    }
    // PNG rows start on a byte boundary, so the bits are rounded up: ten 1-bit pixels take 2
    // bytes, and three 16-bit grey and alpha pixels take 12.
    const size_t rowBytes = (static_cast<size_t>(s.width) * samplesPerPixel(s.colourType) * s.bitDepth + 7) / 8;
    Pattern p{static_cast<uint32_t>(s.width * 13 + s.bitDepth * 5 + s.colourType)};
    // At a depth of 2 any byte is four valid indices, so only 8-bit palette samples need masking.
    for (size_t i = 0; i < rowBytes * s.height; ++i)
        // Palette entries 0-3 only: with 8-bit indices the upper bits stay clear.
        picture.samples.push_back(palette && s.bitDepth == 8 ? static_cast<uint8_t>(p.next() & 3) : p.next());
    return fixtures::pngFile(picture);
}

void pngSeeds()
{
    // The four flags at the end of each row are interlacing, transparency, gamma and background,
    // in that order. Each row combines a colour type and depth with different flags, so that the
    // reader's conversions are met alone and together.
    const PngSpec specs[] = {
        {"palette-2bit-trns", 5, 3, 2, PNG_COLOR_TYPE_PALETTE, false, true, false, false},
        {"palette-8bit-interlaced", 9, 9, 8, PNG_COLOR_TYPE_PALETTE, true, false, false, false},
        {"grey-1bit", 10, 2, 1, PNG_COLOR_TYPE_GRAY, false, false, false, false},
        {"grey-4bit-trns", 3, 3, 4, PNG_COLOR_TYPE_GRAY, false, true, false, false},
        {"grey-alpha-16bit", 3, 2, 16, PNG_COLOR_TYPE_GRAY_ALPHA, false, false, true, false},
        {"grey-alpha-background", 2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, false, false, true},
        {"rgb-16bit-gamma", 4, 3, 16, PNG_COLOR_TYPE_RGB, false, false, true, false},
        {"rgb-trns-background", 3, 3, 8, PNG_COLOR_TYPE_RGB, false, true, false, true},
        {"rgba-interlaced", 8, 5, 8, PNG_COLOR_TYPE_RGB_ALPHA, true, false, true, true},
    };
    for (const PngSpec& s : specs)
        addImage(4, std::string("libpng-") + s.name, encodePng(s));
}

// --- JPEG variants through libjpeg: progressive, restart markers, subsampled colour ---

Bytes encodeJpeg(int width, int height, int components, bool progressive, int restartRows, bool fullChroma)
{
    Bytes samples;
    Pattern p{static_cast<uint32_t>(width + height * 3 + components)};
    // Samples are interleaved and run over the whole row, so neighbouring channels differ by 9
    // before noise. Sums above 255 wrap, which gives the coder hard edges as well as slopes.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * components; ++i)
            samples.push_back(static_cast<uint8_t>(i * 9 + y * 17 + (p.next() & 31)));
    fixtures::JpegCoding coding;
    coding.quality = 60;
    coding.progressive = progressive;
    coding.restartRows = restartRows;
    coding.fullChroma = fullChroma;
    // One component is labelled grey and anything else RGB, so components has to be 1 or 3.
    return fixtures::jpegFile(width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, samples, coding);
}

void jpegSeeds()
{
    // 17x9 is one pixel more than two blocks by one, which leaves partly filled blocks at the
    // right and bottom edges.
    addImage(5, "libjpeg-progressive-rgb", encodeJpeg(17, 9, 3, true, 0, false));
    addImage(5, "libjpeg-progressive-grey", encodeJpeg(8, 8, 1, true, 0, false));
    // With full chroma a coded row is 8 lines high, so 24 lines make three rows and leave room for
    // restart markers between them.
    addImage(5, "libjpeg-restarts", encodeJpeg(16, 24, 3, false, 1, true));
}

// In the order of the image kinds. The six characters of "image_" are cut off below to name the
// mixed seeds, so each name must keep that prefix.
const char* const IMAGE_TARGETS[6] = {"image_dds", "image_tga", "image_bmp", "image_pcx", "image_png", "image_jpeg"};

void writeImageSeeds()
{
    // The makers only fill imageSeeds; nothing reaches the targets' folders until the loop below,
    // so they must all run first.
    writerSeeds();
    ddsSeeds();
    tgaSeeds();
    bmpSeeds();
    pngSeeds();
    jpegSeeds();
    // Runs on across the kinds instead of starting again, so that the options do not fall on the
    // same files of each format.
    int count = 0;
    for (int kind = 0; kind < 6; ++kind) {
        for (const NamedFile& f : imageSeeds[kind]) {
            seed(IMAGE_TARGETS[kind], f.name, f.bytes);
            // The file target: the selector byte picks the extension and a treatment in turn.
            Bytes withSelector;
            // Treatment, channel order and tint repeat every 4, 3 and 5 files. These share no
            // factor, so a combination returns only after 60 files.
            const uint8_t treatment = static_cast<uint8_t>((count % 4) << 4);
            const uint8_t order = static_cast<uint8_t>(count % 3 == 0 ? 8 : 0);
            const uint8_t tint = static_cast<uint8_t>(count % 5 == 0 ? 64 : 0);
            // The bit positions must match those image_file_fuzzer.cpp reads. File 5 gets
            // treatment 1 (16), no order bit and the tint (64), so its byte is 80 plus the kind.
            // The kind goes up to 5, so selectors 6 and 7 are left to mutation.
            withSelector.push_back(static_cast<uint8_t>(kind | order | treatment | tint));
            withSelector.insert(withSelector.end(), f.bytes.begin(), f.bytes.end());
            // The format goes in front because the files share one folder and names such as
            // "writer-rgb-1x1" occur for several formats; without it they would overwrite each
            // other.
            seed("image_file", std::string(IMAGE_TARGETS[kind] + 6) + "-" + f.name, withSelector);
            ++count;
        }
    }
}

// --- level files ---

void levelSeeds()
{
    using fixtures::t3dSquare;
    using fixtures::t3dVector;
    // Builds one map with nested blocks: two brush actors and a light, so that the reader has to
    // keep track of which block it is in.
    std::string level = "Begin Map\n";
    level += "Begin Actor Class=Brush Name=Brush0\n   Location=(X=64.000000,Y=-32.000000,Z=8.500000)\n";
    level += "   Begin Brush Name=Brush0\n   Begin PolyList\n";
    level += t3dSquare("Dirt_su", 0, 64) + t3dSquare("CasWAL", 0x4, 128, true) + t3dSquare("Unknown", 0x400000, 32);
    level += "   End PolyList\n   End Brush\nEnd Actor\n";
    // This brush has its polygon directly inside the actor, without the brush and polygon list
    // blocks used above.
    level += "Begin Actor Class=Brush Name=Brush1\n   Group=\"Hidden\"\n" + t3dSquare("Dirt_su", 0, 16) + "End Actor\n";
    // The coordinates come out of order and Y is left out, so they have to be found by letter and
    // not by position.
    level += "Begin Actor Class=Light Name=Light0\n   Location=(Z=100,X=-5)\nEnd Actor\n";
    level += "End Map\n";
    seedText("t3d_reader", "level-actors", level);
    seedText("t3d_reader", "polygon-filtered-flags",
             "Begin Actor\n" + t3dSquare("CasWAL", 0x101, 8) + t3dSquare("Dirt_su", -5, 8, true) + "End Actor\n");
    // Starts by closing a map that was not opened, nests a surface in a polygon and closes the
    // polygon twice.
    seedText("t3d_reader", "unbalanced-blocks",
             "End Map\nBegin Polygon\n" + t3dVector("Vertex", 1, 2, 3) +
                 "Begin Surface\nEnd Surface\nEnd Polygon\nEnd Polygon\n");
    // TextureU has zero length, so dividing by its length or inverting the texture axes has no
    // finite answer.
    seedText("t3d_reader", "degenerate-axes",
             "Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) + t3dVector("TextureU", 0, 0, 0) +
                 t3dVector("TextureV", 0, 1, 0) + t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", 1, 0, 0) +
                 t3dVector("Vertex", 1, 1, 0) + "End Polygon\n");
}

// --- camera paths and demo files ---

void pathSeeds()
{
    // Between the second and third nodes the middle angle goes from 3 to -3: 6 apart as numbers,
    // but about 0.28 radians apart round the circle. This exercises interpolation across the half
    // turn.
    const std::vector<PathNode> nodes = {{Vector3(0, 0, 0), Vector3(0, 0, 0)},
                                         {Vector3(100, 10, -50), Vector3(0.1f, 3.0f, 0)},
                                         {Vector3(200, 40, -80), Vector3(-0.2f, -3.0f, 0.05f)},
                                         {Vector3(150, 0, 20), Vector3(0, 1.5f, -0.05f)}};
    const Bytes path = fixtures::cameraPathFile(nodes);
    seed("camera_path", "four-nodes", path);
    Bytes longCount(path);
    // Four nodes make 4 + 4 * 24 = 100 bytes. Cutting 5 leaves 95, so three nodes are complete and
    // the fourth is broken; the target expects those three to be kept and the load to be refused.
    set32(longCount, 0, 1000);  // more nodes claimed than held
    longCount.resize(longCount.size() - 5);
    seed("camera_path", "count-past-the-end", longCount);
    seed("camera_path", "one-node", fixtures::cameraPathFile({nodes[1]}));
    // A count of zero matches the contents, yet the target expects the load to fail because a path
    // needs at least one node.
    seed("camera_path", "no-nodes", fixtures::cameraPathFile({}));
}

void demoSeeds()
{
    std::vector<DemoRecord> records;
    // Height 5 makes even the first record differ from the all-zero state that the target compares
    // with, so re-recording writes all three.
    for (int i = 0; i < 3; ++i)
        records.push_back({10.0f * i, 5.0f, -2.0f * i, 0.1f * i, -0.3f * i});
    const Bytes demo = fixtures::demoFile(records);
    seed("demo_file", "three-records", demo);
    // One record of 20 bytes and 7 of the next: the target divides the size by the record size and
    // expects one.
    Bytes partial(demo.begin(), demo.begin() + 20 + 7);
    seed("demo_file", "record-and-a-part", partial);
    // These equal the recorder's starting state, so the target expects nothing to be recorded and
    // the new file not to load.
    seed("demo_file", "standing-still", fixtures::demoFile({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
}

// --- sound files ---

Bytes wavFile(uint16_t tag, int channels, uint32_t rate, int bits, const Bytes& samples, bool extensible,
              bool listChunk, uint32_t claimedData)
{
    std::vector<Bytes> chunks;
    // Put ahead of the format chunk, so a reader has to skip a chunk it does not need before it
    // knows the format.
    if (listChunk)
        chunks.push_back(fixtures::chunk("LIST", {'I', 'N', 'F', 'O', 'x'}));  // with the odd chunk's padding
    const uint16_t c = static_cast<uint16_t>(channels), b = static_cast<uint16_t>(bits);
    // The extensible form does not use tag.
    chunks.push_back(fixtures::chunk("fmt ", extensible ? fixtures::extensibleFmtBody(c, rate, b, false)
                                                        : fixtures::fmtBody(tag, c, rate, b)));
    // A claimedData of 0 stands for the true size, so an empty claim cannot be asked for. Any
    // other value goes into the chunk header as given, while the bytes that follow stay the same.
    chunks.push_back(
        fixtures::chunkClaiming("data", claimedData ? claimedData : static_cast<uint32_t>(samples.size()), samples));
    Bytes file = fixtures::riff(chunks);
    // Offset 4 is the field right after the "RIFF" mark. It is overwritten last, once the file is
    // put together, and for every WAV seed.
    set32(file, 4, 0);  // the RIFF size left unset, as streaming writers do
    return file;
}

void wavSeeds()
{
    Pattern p{0x3A7};
    Bytes samples;
    // 64 bytes divide evenly into each layout used with them: 64 frames of mono 8-bit, 32 of mono
    // 16-bit or 16 of stereo 16-bit.
    for (int i = 0; i < 64; ++i)
        samples.push_back(p.next());
    seed("sound_wav", "mono-8bit", wavFile(1, 1, 8000, 8, samples, false, false, 0));
    seed("sound_wav", "stereo-16bit-list", wavFile(1, 2, 22050, 16, samples, false, true, 0));
    seed("sound_wav", "extensible-mono-16bit", wavFile(1, 1, 11025, 16, samples, true, false, 0));
    // Nine bytes are four stereo frames and half of a fifth, under a claim of almost 2 GB: a
    // reader must go by what is there, not allocate by the claim.
    seed("sound_wav", "data-claims-more",
         wavFile(1, 2, 44100, 8, Bytes(samples.begin(), samples.begin() + 9), false, false, 0x7FFFFFF0));
    // Tag 3 marks floating-point samples, where the seeds above use integer PCM.
    seed("sound_wav", "float-format", wavFile(3, 1, 8000, 16, samples, false, false, 0));
}

// A short tone in Ogg Vorbis, handed to the encoder in one piece.
Bytes encodeOgg(int channels, int rate, int frames, int serial)
{
    // Sized in full before any pointer is taken: channelData points into these vectors, which must
    // not grow until the encoder returns.
    std::vector<std::vector<float>> planar(static_cast<size_t>(channels), std::vector<float>(frames));
    std::vector<const float*> channelData;
    for (int c = 0; c < channels; ++c) {
        // A sawtooth from -0.5 to 0.475 that climbs faster in each further channel: in channel 0
        // frame 10 gives (30 - 20) / 20 * 0.5 = 0.25. The channels therefore differ and can be
        // told apart.
        for (int i = 0; i < frames; ++i)
            planar[c][i] = 0.5f * static_cast<float>(((i * (c + 3)) % 40) - 20) / 20.0f;
        channelData.push_back(planar[c].data());
    }
    fixtures::OggVorbisEncoding encoding;
    encoding.sampleRate = rate;
    encoding.quality = 0.1f;
    encoding.serial = serial;
    encoding.comments = {{"TITLE", "fuzz seed"}};
    encoding.framesPerWrite = 0;
    return fixtures::encodeOggVorbis(channelData, static_cast<size_t>(frames), encoding);
}

void oggSeeds()
{
    // The serial numbers differ because both streams are joined below, and Ogg needs a distinct
    // one for each stream in a file.
    const Bytes mono = encodeOgg(1, 8000, 600, 1);
    const Bytes stereo = encodeOgg(2, 11025, 900, 2);
    seed("sound_ogg", "mono-8000", mono);
    seed("sound_ogg", "stereo-11025", stereo);
    // A chain of two links in different formats: playback stops at the second.
    Bytes chained(mono);
    // Plain concatenation is enough: Ogg defines a chained file as complete streams one after
    // another.
    chained.insert(chained.end(), stereo.begin(), stereo.end());
    seed("sound_ogg", "chained-formats", chained);
    // Three channels, which the decoder refuses.
    seed("sound_ogg", "three-channels", encodeOgg(3, 8000, 300, 3));
}

// --- settings files ---

void settingsSeeds()
{
    seedText("settings", "program-values",
             "# fogdemo settings\nFullScreen = 0\nWidth = 800\nHeight = 600\nColorBits = 32\n"
             "RefreshRate = 60\nMultisample = 4\nVolume = 100\nKey_Forward = 38\n"
             "DemoName = \"flight.dem\"\n");
    seedText("settings", "kinds-of-values",
             "name = \"text with \\\"quotes\\\" and \\u00e9\"\nliteral = 'C:\\path'\n"
             "multi = \"\"\"two\nlines\"\"\"\nratio = 0.5\nflag = true\nbig = 9223372036854775807\n"
             "hex = 0xFF\nwhen = 1979-05-27T07:32:00Z\nlist = [1, \"two\", [3.0]]\n"
             "inline = { a = 1, b.c = \"d\" }\n");
    // Width and width differ only in case, and [[Recent]] appears twice, which in TOML adds a
    // second table to an array instead of redefining the first.
    seedText("settings", "tables-and-case",
             "Width = 640\nwidth = 320\n\"quoted key\" = 1\n[Display]\nMode = 2\n"
             "[[Recent]]\nFile = \"a\"\n[[Recent]]\nFile = \"b\"\n[a.b.c]\nd = 1\n");
    // A sound line stands between a key without a value and an unclosed table header, so recovery
    // after an error is exercised too.
    seedText("settings", "damaged", "Width = \nHeight = 600\n[unclosed\n");
    seedText("settings", "empty", "");
}

// --- console sessions ---

void consoleSeeds()
{
    // Covers values in quotes, a number with letters after it, one too large for 32 bits, set with
    // too few arguments, and a second listing after two removals.
    seedText("console", "variables",
             "set Width 640\nset Name \"two words\"\nset Neg -12abc\nset Big 99999999999\nlist\nls\n"
             "rm Width\ndel Name\nset\nset OnlyName\nlist\n");
    // Tries coordinates with commas, with commas and spaces, and with a minus sign standing alone.
    seedText("console", "camera", "pos\nsetpos 1,2,3\npos\nsetangles -1, 2.5, -3\nangles\nsetpos - 4 5\nangles\n");
    // The order carries the meaning: a file not there yet, a second recording while one runs,
    // playback of the name just recorded, then one stop too many. The name has a space in it, and
    // the last command has only blanks for an argument.
    seedText("console", "demos",
             "demoplay missing.dem\ndemorec flight one.dem\nsetpos 1 2 3\ndemorec again.dem\ndemostop\n"
             "demoplay flight one.dem\ndemoplay x\ndemostop\ndemostop\ndemorec\ndemoplay   \n");
    // Commands follow exit and quit on purpose, since the target feeds the rest of the session
    // regardless.
    seedText("console", "console-commands", "help\nclear\nHELP\nexit\nquit\nunknown command\nvendor\ncpu\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // Bad usage returns 2 before anything is written, which keeps it apart from the 1 for failed
    // seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus OUTPUT_FOLDER\n");
        return 2;
    }
    outputRoot = argv[1];
    // Has to come before the image seeds, whose scratch files go straight into this folder.
    makeFolder(outputRoot);
    writeImageSeeds();
    levelSeeds();
    pathSeeds();
    demoSeeds();
    wavSeeds();
    oggSeeds();
    settingsSeeds();
    consoleSeeds();
    return failed ? 1 : 0;
}
