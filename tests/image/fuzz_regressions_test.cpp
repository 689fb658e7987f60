// Inputs the fuzz targets found, kept as ordinary tests, and the files around them that must
// still read: PNG chunks of text and other unused facts (one claiming 1.6 GB made libpng
// allocate and clear that much for a 64-byte file), and JPEG files whose entropy data is
// damaged (libjpeg only warns and fills the picture with made-up rows).
#include <cstdio>

#include <jpeglib.h>

#include "testing/jpeg_file.h"
#include "testing/png_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::appendBE32;
using fixtures::pngChunk;

namespace {

// --- PNG ---

// A 3x2 RGB picture (stored filter byte 0 per row), uncompressed deflate.
Bytes smallPng(const std::vector<Bytes>& extraChunks)
{
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    appendBE32(header, 3);
    appendBE32(header, 2);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    const Bytes ihdr = pngChunk("IHDR", header);
    file.insert(file.end(), ihdr.begin(), ihdr.end());
    for (const Bytes& c : extraChunks)
        file.insert(file.end(), c.begin(), c.end());

    const Bytes pixels = pattern(18, 7);
    Bytes raw;
    for (int y = 0; y < 2; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + 9 * y, pixels.begin() + 9 * (y + 1));
    }
    // zlib stream with one stored block, and its Adler-32.
    Bytes z(7 + raw.size());
    const uint8_t storedBlock[7] = {
        0x78, 0x01, 0x01, static_cast<uint8_t>(raw.size()), 0, static_cast<uint8_t>(~raw.size()), 0xFF};
    std::copy(storedBlock, storedBlock + 7, z.begin());
    std::copy(raw.begin(), raw.end(), z.begin() + 7);
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    appendBE32(z, (b << 16) | a);
    const Bytes idat = pngChunk("IDAT", z);
    const Bytes iend = pngChunk("IEND", {});
    file.insert(file.end(), idat.begin(), idat.end());
    file.insert(file.end(), iend.begin(), iend.end());
    return file;
}

Bytes text(size_t n, char fill)
{
    Bytes t = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    t.resize(t.size() + n, static_cast<uint8_t>(fill));
    return t;
}

// --- JPEG ---

// Colour at libjpeg's default quality, with a restart marker every restartRows rows of blocks.
Bytes jpeg(int width, int height, int restartRows)
{
    fixtures::JpegCoding coding;
    coding.restartRows = restartRows;
    return fixtures::jpegFile(width, height, 3, JCS_RGB, pattern(static_cast<size_t>(width) * height * 3, 3), coding);
}

size_t findMarker(const Bytes& file, uint8_t code, size_t from = 0)
{
    for (size_t i = from; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == code)
            return i;
    return 0;
}

// Where the entropy-coded data of the first scan starts.
size_t scanData(const Bytes& file)
{
    const size_t sos = findMarker(file, 0xDA);
    return sos ? sos + 2 + (file[sos + 2] << 8 | file[sos + 3]) : 0;
}

}  // namespace

TEST(ImageFuzzRegressions, PngChunkClaimingMoreThanTheFileHoldsIsRefusedCheaply)
{
    // A 2x2 grey-alpha header, a bKGD of the wrong length, then an iTXt chunk that claims
    // 0x44AE4260 bytes of a 64-byte file.
    const Bytes file = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
                        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x04, 0x00, 0x00, 0x00, 0xd8, 0xbf, 0xc5,
                        0xaf, 0x00, 0x00, 0x00, 0x02, 0x62, 0x4b, 0x47, 0x44, 0x00, 0x7f, 0x62, 0x5a, 0x72, 0xb2, 0x62,
                        0x4b, 0x47, 0x44, 0x69, 0x54, 0x58, 0x74, 0x44, 0xae, 0x42, 0x60, 0x49, 0x44, 0x41, 0x54, 0x82};
    ImageData image;
    EXPECT_FALSE(image.decodePNG(file.data(), file.size(), true, true));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(ImageFuzzRegressions, PngWithUnusedChunksReadsTheSamePixels)
{
    ImageData plain;
    const Bytes bare = smallPng({});
    ASSERT_TRUE(plain.decodePNG(bare.data(), bare.size(), true, false));
    const Bytes expected = levelBytes(plain, 0);

    Bytes time = {0x07, 0xE8, 1, 2, 3, 4, 5};
    Bytes itxt = {'X', 'M', 'L', 0, 0, 0, 'e', 'n', 0, 0};
    itxt.resize(itxt.size() + 100000, 'x');
    const std::vector<Bytes> extras = {pngChunk("tEXt", text(300000, 'a')), pngChunk("iTXt", itxt),
                                       pngChunk("tIME", time), pngChunk("prVt", Bytes(5000, 1))};
    const Bytes withChunks = smallPng(extras);
    for (bool reserve : {false, true}) {
        ImageData image;
        ASSERT_TRUE(image.decodePNG(withChunks.data(), withChunks.size(), true, reserve));
        EXPECT_EQ(image.format, PIXEL_RGB8);
        EXPECT_EQ(levelBytes(image, 0), expected);
    }
}

TEST(ImageFuzzRegressions, JpegFoundByTheFuzzerIsRefused)
{
    // 12033 x 250 colour baseline with the standard Huffman tables and four bytes of scan
    // data before the end marker: libjpeg would hand out 9 MB of made-up pixels.
    const Bytes file = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
        0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09,
        0x2e, 0x09, 0x08, 0x0a, 0x0c, 0x14, 0x0d, 0x0c, 0x0b, 0x0b, 0x0c, 0x19, 0x12, 0x13, 0x0f, 0x14, 0x1d, 0x1a,
        0x1f, 0x1e, 0x1d, 0x1a, 0x1c, 0x1c, 0x20, 0x24, 0x2e, 0x27, 0x20, 0x22, 0x2c, 0x23, 0x1c, 0x1c, 0x28, 0x37,
        0x29, 0x2c, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1f, 0x27, 0x39, 0x3d, 0x38, 0x32, 0x3c, 0x2e, 0x33, 0x34, 0x32,
        0xff, 0xdb, 0x00, 0x43, 0x01, 0x09, 0x09, 0x09, 0x0c, 0x0b, 0x0c, 0x18, 0x0d, 0x0d, 0x18, 0x32, 0x21, 0x1c,
        0x21, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
        0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
        0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
        0x32, 0x32, 0x32, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0xfa, 0x2f, 0x01, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11,
        0x01, 0x03, 0x11, 0x01, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x01, 0x02, 0x04, 0x04, 0x03,
        0x04, 0x07, 0x05, 0x04, 0x04, 0x00, 0x01, 0x02, 0x77, 0x00, 0x01, 0x02, 0xff, 0x01, 0x03, 0x11, 0x04, 0x05,
        0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6,
        0xf7, 0xf8, 0xf9, 0xfa, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00,
        0xf3, 0xfa, 0x28, 0xa2, 0xbe, 0xac, 0xf9, 0xe3, 0xff, 0xd9};
    ImageData image;
    EXPECT_FALSE(image.decodeJPEG(file.data(), file.size(), true, false));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(ImageFuzzRegressions, JpegWithDamagedScanDataIsRefusedAndStrayBytesAreNot)
{
    const Bytes good = jpeg(32, 32, 1);
    ImageData reference;
    ASSERT_TRUE(reference.decodeJPEG(good.data(), good.size(), true, false));
    const size_t data = scanData(good);
    const size_t firstRestart = findMarker(good, 0xD0, data);
    const size_t sof = findMarker(good, 0xC0);
    ASSERT_GT(data, 0u);
    ASSERT_GT(firstRestart, data);
    ASSERT_GT(sof, 0u);

    struct Case {
        const char* what;
        bool accepted;
        Bytes file;
    };
    std::vector<Case> cases;
    {
        Bytes b = good;  // the scan stops at an end marker in its middle
        b[data + 4] = 0xFF;
        b[data + 5] = 0xD9;
        cases.push_back({"end marker inside the scan", false, b});
    }
    {
        Bytes b = good;  // restart markers out of sequence
        b[firstRestart + 1] = 0xD5;
        cases.push_back({"restart marker out of sequence", false, b});
    }
    {
        Bytes b = good;  // every bit set: no such Huffman code
        for (size_t i = data; i < data + 6; ++i)
            b[i] = i % 2 ? 0x00 : 0xFF;
        cases.push_back({"bad Huffman codes", false, b});
    }
    {
        Bytes b = good;  // two bytes of garbage before the frame header
        b.insert(b.begin() + static_cast<long>(sof), {0x12, 0x34});
        cases.push_back({"stray bytes before a marker", true, b});
    }
    for (const Case& c : cases) {
        ImageData image;
        EXPECT_EQ(image.decodeJPEG(c.file.data(), c.file.size(), true, false), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(levelBytes(image, 0), levelBytes(reference, 0)) << c.what;
        } else {
            EXPECT_EQ(image.pixels, nullptr) << c.what;
        }
    }
}
