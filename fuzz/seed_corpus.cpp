// The fuzz targets' seed corpora, made by code: small valid files of every kind each reader
// takes (written by the image library's own writers, by libpng, libjpeg and libvorbisenc
// for the variants those writers do not make, or byte by byte), a few slightly damaged
// ones, and console sessions. Deterministic: the same files on every run.
//   fuzz_seed_corpus OUTPUT_FOLDER   writes OUTPUT_FOLDER/<target>/<name> for every target
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <vorbis/vorbisenc.h>

#include "framework/little_endian.h"
#include "image/image_data.h"

namespace {

using littleendian::appendLE16;
using littleendian::appendLE32;

using Bytes = std::vector<uint8_t>;

std::string outputRoot;

void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }

bool writeBytes(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

Bytes readBytes(const std::string& path)
{
    Bytes bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

bool failed = false;

void seed(const char* target, const std::string& name, const Bytes& bytes)
{
    const std::string folder = outputRoot + "/" + target;
    makeFolder(folder);
    if (!writeBytes(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "fuzz_seed_corpus: cannot write %s/%s\n", folder.c_str(), name.c_str());
        failed = true;
    }
}

void seedText(const char* target, const std::string& name, const std::string& text)
{
    seed(target, name, Bytes(text.begin(), text.end()));
}

// --- byte building ---

void putFloat(Bytes& b, float f) { littleendian::appendLEFloat(b, f); }

void putText(Bytes& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

void set32(Bytes& b, size_t at, uint32_t v) { littleendian::putLE32(&b[at], v); }
// A deterministic byte pattern (a small linear congruential sequence).
struct Pattern {
    uint32_t state;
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
    const int channels = getChannelCount(format);
    uint8_t* pixels = new uint8_t[static_cast<size_t>(width) * height * channels];
    Pattern noise{static_cast<uint32_t>(width * 31 + height * 7 + format)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(
                    x * 40 + y * 25 + c * 70 + (noise.next() & 15));
    image.setPixels(pixels, width, height, format, true, false);
}

Bytes written(const ImageData& image, const char* extension)
{
    const std::string path = outputRoot + "/.scratch" + extension;
    Bytes bytes;
    if (image.writeImageFile(path.c_str(), true, 75))
        bytes = readBytes(path);
    std::remove(path.c_str());
    if (bytes.empty()) {
        std::fprintf(stderr, "fuzz_seed_corpus: the %s writer made nothing\n", extension);
        failed = true;
    }
    return bytes;
}

struct NamedFile {
    std::string name;
    Bytes bytes;
};

// Every image seed, by reader: index 0 DDS, 1 TGA, 2 BMP, 3 PCX, 4 PNG, 5 JPEG.
std::vector<NamedFile> imageSeeds[6];

void addImage(int kind, const std::string& name, const Bytes& bytes)
{
    if (!bytes.empty())
        imageSeeds[kind].push_back({name, bytes});
}

void writerSeeds()
{
    struct Shape {
        int width, height, format;
        const char* name;
    } shapes[] = {{5, 3, PIXEL_RGB8, "rgb-5x3"},
                  {4, 4, PIXEL_RGBA8, "rgba-4x4"},
                  {7, 2, PIXEL_I8, "grey-7x2"},
                  {1, 1, PIXEL_RGB8, "rgb-1x1"}};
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
    fillPicture(chain, 8, 4, PIXEL_RGBA8);
    chain.buildMipChain();
    addImage(0, "writer-rgba-8x4-chain", written(chain, ".dds"));
}

// --- DDS files the writer does not make: S3TC blocks and 5-6-5 pixels ---

Bytes ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCC, uint32_t bits)
{
    Bytes h(128, 0);
    std::memcpy(h.data(), "DDS ", 4);
    set32(h, 4, 124);
    set32(h, 8, 0x000A1007);
    set32(h, 12, height);
    set32(h, 16, width);
    set32(h, 28, mipCount);
    set32(h, 76, 32);
    if (fourCC) {
        set32(h, 80, 0x4);  // four-character code
        std::memcpy(h.data() + 84, fourCC, 4);
    } else {
        set32(h, 80, 0x40);  // RGB
        set32(h, 88, bits);
        set32(h, 92, 0xF800);
        set32(h, 96, 0x07E0);
        set32(h, 100, 0x001F);
    }
    set32(h, 108, 0x00401008);
    return h;
}

void ddsSeeds()
{
    const struct {
        const char* fourCC;
        int blockBytes;
    } blocks[] = {{"DXT1", 8}, {"DXT3", 16}, {"DXT5", 16}};
    for (const auto& b : blocks) {
        // 8x8 with its chain: 4 blocks, then 1, 1, 1.
        Bytes file = ddsHeader(8, 8, 4, b.fourCC, 0);
        Pattern p{static_cast<uint32_t>(b.blockBytes) * 77u + static_cast<uint8_t>(b.fourCC[3])};
        for (int i = 0; i < 7 * b.blockBytes; ++i)
            file.push_back(p.next());
        addImage(0, std::string("blocks-") + b.fourCC + "-8x8-chain", file);
        // 5x3: a partial block row and column.
        Bytes odd = ddsHeader(5, 3, 0, b.fourCC, 0);
        for (int i = 0; i < 2 * b.blockBytes; ++i)
            odd.push_back(p.next());
        addImage(0, std::string("blocks-") + b.fourCC + "-5x3", odd);
    }
    // DXT1 blocks in both colour orders (with and without the transparent entry).
    Bytes order = ddsHeader(4, 4, 0, "DXT1", 0);
    const uint8_t twoBlocks[8] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4};
    order.insert(order.end(), twoBlocks, twoBlocks + 8);
    addImage(0, "blocks-DXT1-transparent", order);

    Bytes rgb565 = ddsHeader(4, 2, 2, nullptr, 16);
    Pattern p{565};
    for (int i = 0; i < (8 + 2) * 2; ++i)
        rgb565.push_back(p.next());
    addImage(0, "rgb565-4x2-chain", rgb565);
    // A chain that claims more levels than the file holds.
    Bytes cut = ddsHeader(4, 4, 3, nullptr, 32);
    for (int i = 0; i < 16 * 4 + 8; ++i)
        cut.push_back(p.next());
    addImage(0, "rgba-4x4-cut-chain", cut);
}

// --- TGA variants: colour maps, run-length packets, 16-bit, top-down ---

Bytes tgaHeader(int idLength, int mapType, int imageType, int mapFirst, int mapLength, int mapBits, int width,
                int height, int depth, int descriptor)
{
    Bytes h;
    h.push_back(static_cast<uint8_t>(idLength));
    h.push_back(static_cast<uint8_t>(mapType));
    h.push_back(static_cast<uint8_t>(imageType));
    appendLE16(h, static_cast<uint32_t>(mapFirst));
    appendLE16(h, static_cast<uint32_t>(mapLength));
    h.push_back(static_cast<uint8_t>(mapBits));
    appendLE16(h, 0);
    appendLE16(h, 0);
    appendLE16(h, static_cast<uint32_t>(width));
    appendLE16(h, static_cast<uint32_t>(height));
    h.push_back(static_cast<uint8_t>(depth));
    h.push_back(static_cast<uint8_t>(descriptor));
    for (int i = 0; i < idLength; ++i)
        h.push_back(static_cast<uint8_t>('a' + i));
    return h;
}

void tgaSeeds()
{
    Pattern p{0x7A};
    for (int mapBits : {16, 24, 32}) {
        Bytes file = tgaHeader(3, 1, 1, 2, 6, mapBits, 4, 3, 8, 0);
        for (int i = 0; i < 6 * ((mapBits + 7) / 8); ++i)
            file.push_back(p.next());
        for (int i = 0; i < 12; ++i)
            file.push_back(static_cast<uint8_t>(2 + i % 6));
        addImage(1, "mapped-" + std::to_string(mapBits), file);
    }
    // Run-length true colour, top-down: a run of 3, a literal packet of 2, a run of 7.
    Bytes rle = tgaHeader(0, 0, 10, 0, 0, 0, 4, 3, 24, 0x20);
    const uint8_t packets[] = {0x82, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6, 0x86, 200, 100, 50};
    rle.insert(rle.end(), packets, packets + sizeof packets);
    addImage(1, "rle-24-top-down", rle);
    // Run-length colour-mapped and grey.
    Bytes rleMapped = tgaHeader(0, 1, 9, 0, 2, 24, 3, 2, 8, 0);
    const uint8_t mapAndPackets[] = {0, 0, 255, 0, 255, 0, 0x82, 1, 0x02, 0, 1, 0};
    rleMapped.insert(rleMapped.end(), mapAndPackets, mapAndPackets + sizeof mapAndPackets);
    addImage(1, "rle-mapped", rleMapped);
    Bytes rleGrey = tgaHeader(0, 0, 11, 0, 0, 0, 5, 1, 8, 0);
    const uint8_t greyPackets[] = {0x84, 128};
    rleGrey.insert(rleGrey.end(), greyPackets, greyPackets + sizeof greyPackets);
    addImage(1, "rle-grey", rleGrey);
    // 16-bit pixels (x-5-5-5 with the alpha bit) and 32-bit run-length.
    Bytes sixteen = tgaHeader(0, 0, 2, 0, 0, 0, 3, 2, 16, 0);
    for (int i = 0; i < 12; ++i)
        sixteen.push_back(p.next());
    addImage(1, "true-16", sixteen);
    Bytes rle32 = tgaHeader(0, 0, 10, 0, 0, 0, 2, 2, 32, 0x28);
    const uint8_t packets32[] = {0x83, 1, 2, 3, 4};
    rle32.insert(rle32.end(), packets32, packets32 + sizeof packets32);
    addImage(1, "rle-32", rle32);
}

// --- BMP variants: palettes, bit fields, top-down, padded rows ---

Bytes bmpFile(int width, int height, int bits, uint32_t compression, uint32_t coloursUsed, uint32_t infoSize,
              const Bytes& afterInfo, const Bytes& pixels)
{
    Bytes b;
    putText(b, "BM");
    const uint32_t offset = 14 + infoSize + static_cast<uint32_t>(afterInfo.size());
    appendLE32(b, offset + static_cast<uint32_t>(pixels.size()));
    appendLE32(b, 0);
    appendLE32(b, offset);
    appendLE32(b, infoSize);
    appendLE32(b, static_cast<uint32_t>(width));
    appendLE32(b, static_cast<uint32_t>(height));
    appendLE16(b, 1);
    appendLE16(b, static_cast<uint32_t>(bits));
    appendLE32(b, compression);
    appendLE32(b, static_cast<uint32_t>(pixels.size()));
    appendLE32(b, 2835);
    appendLE32(b, 2835);
    appendLE32(b, coloursUsed);
    appendLE32(b, 0);
    while (b.size() < 14 + infoSize)
        b.push_back(0);
    b.insert(b.end(), afterInfo.begin(), afterInfo.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

void bmpSeeds()
{
    Pattern p{0xB3};
    Bytes palette;
    for (int i = 0; i < 4; ++i) {
        palette.push_back(static_cast<uint8_t>(i * 60));
        palette.push_back(static_cast<uint8_t>(255 - i * 60));
        palette.push_back(static_cast<uint8_t>(i * 30));
        palette.push_back(0);
    }
    Bytes indices;  // 3x2, rows padded to 4 bytes
    for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 3; ++x)
            indices.push_back(static_cast<uint8_t>((x + r) % 4));
        indices.push_back(0);
    }
    addImage(2, "palette-4-colours", bmpFile(3, 2, 8, 0, 4, 40, palette, indices));

    Bytes masks;
    for (uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        appendLE32(masks, m);
    Bytes pixels32;
    for (int i = 0; i < 2 * 2 * 4; ++i)
        pixels32.push_back(p.next());
    addImage(2, "bitfields-32", bmpFile(2, 2, 32, 3, 0, 40, Bytes(masks.begin(), masks.begin() + 12), pixels32));
    addImage(2, "bitfields-v4-header", bmpFile(2, 2, 32, 3, 0, 108, Bytes(), pixels32));

    Bytes padded;  // 3x2 at 24 bits: 9 bytes a row, padded to 12; the last row unpadded
    for (int i = 0; i < 12 + 9; ++i)
        padded.push_back(p.next());
    addImage(2, "rgb-24-top-down", bmpFile(3, -2, 24, 0, 0, 40, Bytes(), padded));
}

// --- PNG variants through libpng: palettes, low bit depths, 16 bits, transparency, gamma,
// background, grey with alpha, interlacing ---

struct PngSpec {
    const char* name;
    int width, height, bitDepth, colourType;
    bool interlaced, transparency, gamma, background;
};

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

Bytes encodePng(const PngSpec& s)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return Bytes();
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, colours, 4);
    }
    if (s.transparency) {
        if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_byte alphas[2] = {0, 128};
            png_set_tRNS(png, info, alphas, 2, nullptr);
        } else {
            png_color_16 key = {0, 1, 1, 1, 1};
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    if (s.gamma)
        png_set_gAMA(png, info, 0.45455);
    if (s.background) {
        png_color_16 colour = {1, 20, 30, 40, 50};
        png_set_bKGD(png, info, &colour);
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> row(rowBytes);
    Pattern p{static_cast<uint32_t>(s.width * 13 + s.bitDepth * 5 + s.colourType)};
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < s.height; ++y) {
            for (size_t i = 0; i < rowBytes; ++i)
                // Palette entries 0-3 only: with 8-bit indices the upper bits stay clear.
                row[i] = s.colourType == PNG_COLOR_TYPE_PALETTE && s.bitDepth == 8 ? static_cast<png_byte>(p.next() & 3)
                                                                                   : p.next();
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void pngSeeds()
{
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

struct JpegFailure {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

Bytes encodeJpeg(int width, int height, int components, bool progressive, int restartRows, bool fullChroma)
{
    jpeg_compress_struct c;
    JpegFailure failure;
    c.err = jpeg_std_error(&failure.base);
    failure.base.error_exit = jpegFailed;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        return Bytes();
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 60, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    c.restart_in_rows = restartRows;
    if (fullChroma && components == 3)
        for (int i = 0; i < 3; ++i)
            c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    Pattern p{static_cast<uint32_t>(width + height * 3 + components)};
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>(i * 9 + c.next_scanline * 17 + (p.next() & 31));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

void jpegSeeds()
{
    addImage(5, "libjpeg-progressive-rgb", encodeJpeg(17, 9, 3, true, 0, false));
    addImage(5, "libjpeg-progressive-grey", encodeJpeg(8, 8, 1, true, 0, false));
    addImage(5, "libjpeg-restarts", encodeJpeg(16, 24, 3, false, 1, true));
}

const char* const IMAGE_TARGETS[6] = {"image_dds", "image_tga", "image_bmp", "image_pcx", "image_png", "image_jpeg"};

void writeImageSeeds()
{
    writerSeeds();
    ddsSeeds();
    tgaSeeds();
    bmpSeeds();
    pngSeeds();
    jpegSeeds();
    int count = 0;
    for (int kind = 0; kind < 6; ++kind) {
        for (const NamedFile& f : imageSeeds[kind]) {
            seed(IMAGE_TARGETS[kind], f.name, f.bytes);
            // The file target: the selector byte picks the extension and a treatment in turn.
            Bytes withSelector;
            const uint8_t treatment = static_cast<uint8_t>((count % 4) << 4);
            const uint8_t order = static_cast<uint8_t>(count % 3 == 0 ? 8 : 0);
            const uint8_t tint = static_cast<uint8_t>(count % 5 == 0 ? 64 : 0);
            withSelector.push_back(static_cast<uint8_t>(kind | order | treatment | tint));
            withSelector.insert(withSelector.end(), f.bytes.begin(), f.bytes.end());
            seed("image_file", std::string(IMAGE_TARGETS[kind] + 6) + "-" + f.name, withSelector);
            ++count;
        }
    }
}

// --- level files ---

std::string vec(const char* keyword, float x, float y, float z)
{
    char line[160];
    std::snprintf(line, sizeof line, "      %s   %+013.6f,%+013.6f,%+013.6f\n", keyword, x, y, z);
    return line;
}

std::string polygon(const char* texture, int flags, float size, bool pan)
{
    std::string p = "   Begin Polygon Texture=" + std::string(texture) + " Flags=" + std::to_string(flags) + "\n";
    p += vec("Origin", 0, 0, 0) + vec("Normal", 0, 0, 1) + vec("TextureU", 1, 0, 0) + vec("TextureV", 0, 1, 0);
    if (pan)
        p += "      Pan      U=16 V=-32\n";
    p += vec("Vertex", 0, 0, 0) + vec("Vertex", size, 0, 0) + vec("Vertex", size, size, 0) + vec("Vertex", 0, size, 0);
    return p + "   End Polygon\n";
}

void levelSeeds()
{
    std::string level = "Begin Map\n";
    level += "Begin Actor Class=Brush Name=Brush0\n   Location=(X=64.000000,Y=-32.000000,Z=8.500000)\n";
    level += "   Begin Brush Name=Brush0\n   Begin PolyList\n";
    level += polygon("Dirt_su", 0, 64, false) + polygon("CasWAL", 0x4, 128, true) +
             polygon("Unknown", 0x400000, 32, false);
    level += "   End PolyList\n   End Brush\nEnd Actor\n";
    level += "Begin Actor Class=Brush Name=Brush1\n   Group=\"Hidden\"\n" + polygon("Dirt_su", 0, 16, false) +
             "End Actor\n";
    level += "Begin Actor Class=Light Name=Light0\n   Location=(Z=100,X=-5)\nEnd Actor\n";
    level += "End Map\n";
    seedText("t3d_reader", "level-actors", level);
    seedText("t3d_reader", "polygon-filtered-flags",
             "Begin Actor\n" + polygon("CasWAL", 0x101, 8, false) + polygon("Dirt_su", -5, 8, true) + "End Actor\n");
    seedText("t3d_reader", "unbalanced-blocks",
             "End Map\nBegin Polygon\n" + vec("Vertex", 1, 2, 3) +
                 "Begin Surface\nEnd Surface\nEnd Polygon\nEnd Polygon\n");
    seedText("t3d_reader", "degenerate-axes",
             "Begin Polygon Texture=Dirt_su\n" + vec("Origin", 0, 0, 0) + vec("TextureU", 0, 0, 0) +
                 vec("TextureV", 0, 1, 0) + vec("Vertex", 0, 0, 0) + vec("Vertex", 1, 0, 0) + vec("Vertex", 1, 1, 0) +
                 "End Polygon\n");
}

// --- camera paths and demo files ---

void pathSeeds()
{
    Bytes path;
    appendLE32(path, 4);
    const float nodes[4][6] = {{0, 0, 0, 0, 0, 0},
                               {100, 10, -50, 0.1f, 3.0f, 0},
                               {200, 40, -80, -0.2f, -3.0f, 0.05f},
                               {150, 0, 20, 0, 1.5f, -0.05f}};
    for (const auto& n : nodes)
        for (float v : n)
            putFloat(path, v);
    seed("camera_path", "four-nodes", path);
    Bytes longCount(path);
    set32(longCount, 0, 1000);  // more nodes claimed than held
    longCount.resize(longCount.size() - 5);
    seed("camera_path", "count-past-the-end", longCount);
    Bytes single;
    appendLE32(single, 1);
    for (float v : nodes[1])
        putFloat(single, v);
    seed("camera_path", "one-node", single);
    Bytes empty;
    appendLE32(empty, 0);
    seed("camera_path", "no-nodes", empty);
}

void demoSeeds()
{
    Bytes demo;
    for (int i = 0; i < 3; ++i) {
        putFloat(demo, 10.0f * i);
        putFloat(demo, 5.0f);
        putFloat(demo, -2.0f * i);
        putFloat(demo, 0.1f * i);
        putFloat(demo, -0.3f * i);
    }
    seed("demo_file", "three-records", demo);
    Bytes partial(demo.begin(), demo.begin() + 20 + 7);
    seed("demo_file", "record-and-a-part", partial);
    Bytes still;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 5; ++k)
            putFloat(still, 0.0f);
    seed("demo_file", "standing-still", still);
}

// --- sound files ---

Bytes wavFile(uint16_t tag, int channels, uint32_t rate, int bits, const Bytes& samples, bool extensible,
              bool listChunk, uint32_t claimedData)
{
    Bytes b;
    putText(b, "RIFF");
    appendLE32(b, 0);  // left unset, as streaming writers do
    putText(b, "WAVE");
    if (listChunk) {
        putText(b, "LIST");
        appendLE32(b, 5);
        putText(b, "INFOx");
        b.push_back(0);  // the odd chunk's padding
    }
    putText(b, "fmt ");
    appendLE32(b, extensible ? 40 : 16);
    appendLE16(b, extensible ? 0xFFFE : tag);
    appendLE16(b, static_cast<uint32_t>(channels));
    appendLE32(b, rate);
    appendLE32(b, rate * channels * bits / 8);
    appendLE16(b, static_cast<uint32_t>(channels * bits / 8));
    appendLE16(b, static_cast<uint32_t>(bits));
    if (extensible) {
        appendLE16(b, 22);
        appendLE16(b, static_cast<uint32_t>(bits));
        appendLE32(b, channels == 2 ? 3 : 4);
        const uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), pcm, pcm + 16);
    }
    putText(b, "data");
    appendLE32(b, claimedData ? claimedData : static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

void wavSeeds()
{
    Pattern p{0x3A7};
    Bytes samples;
    for (int i = 0; i < 64; ++i)
        samples.push_back(p.next());
    seed("sound_wav", "mono-8bit", wavFile(1, 1, 8000, 8, samples, false, false, 0));
    seed("sound_wav", "stereo-16bit-list", wavFile(1, 2, 22050, 16, samples, false, true, 0));
    seed("sound_wav", "extensible-mono-16bit", wavFile(1, 1, 11025, 16, samples, true, false, 0));
    seed("sound_wav", "data-claims-more",
         wavFile(1, 2, 44100, 8, Bytes(samples.begin(), samples.begin() + 9), false, false, 0x7FFFFFF0));
    seed("sound_wav", "float-format", wavFile(3, 1, 8000, 16, samples, false, false, 0));
}

// Encodes a short tone with libvorbisenc into Ogg pages.
Bytes encodeOgg(int channels, long rate, int frames, int serial)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "fuzz seed");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    auto appendPage = [&out](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&stream, &page))
        appendPage(page);

    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * static_cast<float>(((i * (c + 3)) % 40) - 20) / 20.0f;
            vorbis_analysis_wrote(&dsp, frames);
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage(page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page))
        appendPage(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void oggSeeds()
{
    const Bytes mono = encodeOgg(1, 8000, 600, 1);
    const Bytes stereo = encodeOgg(2, 11025, 900, 2);
    seed("sound_ogg", "mono-8000", mono);
    seed("sound_ogg", "stereo-11025", stereo);
    // A chain of two links in different formats: playback stops at the second.
    Bytes chained(mono);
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
    seedText("settings", "tables-and-case",
             "Width = 640\nwidth = 320\n\"quoted key\" = 1\n[Display]\nMode = 2\n"
             "[[Recent]]\nFile = \"a\"\n[[Recent]]\nFile = \"b\"\n[a.b.c]\nd = 1\n");
    seedText("settings", "damaged", "Width = \nHeight = 600\n[unclosed\n");
    seedText("settings", "empty", "");
}

// --- console sessions ---

void consoleSeeds()
{
    seedText("console", "variables",
             "set Width 640\nset Name \"two words\"\nset Neg -12abc\nset Big 99999999999\nlist\nls\n"
             "rm Width\ndel Name\nset\nset OnlyName\nlist\n");
    seedText("console", "camera", "pos\nsetpos 1,2,3\npos\nsetangles -1, 2.5, -3\nangles\nsetpos - 4 5\nangles\n");
    seedText("console", "demos",
             "demoplay missing.dem\ndemorec flight one.dem\nsetpos 1 2 3\ndemorec again.dem\ndemostop\n"
             "demoplay flight one.dem\ndemoplay x\ndemostop\ndemostop\ndemorec\ndemoplay   \n");
    seedText("console", "console-commands", "help\nclear\nHELP\nexit\nquit\nunknown command\nvendor\ncpu\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus OUTPUT_FOLDER\n");
        return 2;
    }
    outputRoot = argv[1];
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
