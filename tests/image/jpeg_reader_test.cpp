// The JPEG reader: grey and colour files, CMYK and YCCK files turned into RGB, the channel
// order, progressive files, and corrupt or truncated files, which are refused without
// ending the process.
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "testing/jpeg_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;

namespace {
// libjpeg at quality 95 unless a test asks for another (a smooth picture keeps the losses small).
Bytes jpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples, bool progressive = false,
           int quality = 95, fixtures::JpegCoding coding = {})
{
    coding.progressive = progressive;
    coding.quality = quality;
    const Bytes file = fixtures::jpegFile(width, height, components, space, samples, coding);
    EXPECT_FALSE(file.empty());
    return file;
}

Bytes smooth(int width, int height, int components)
{
    Bytes b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                b.push_back(static_cast<uint8_t>(40 + 4 * x + 3 * y + 20 * c));  // at most 24 x 16
    return b;
}
}  // namespace

TEST(JpegReader, GreyAndColour)
{
    struct Case {
        int components;
        J_COLOR_SPACE space;
        int format;
    };
    const Case cases[] = {{1, JCS_GRAYSCALE, PIXEL_I8}, {3, JCS_RGB, PIXEL_RGB8}};
    for (const Case& c : cases) {
        const Bytes samples = smooth(16, 8, c.components);
        const Bytes file = jpeg(16, 8, c.components, c.space, samples);
        ImageData image;
        ASSERT_TRUE(image.decodeJPEG(file.data(), file.size(), true, false)) << c.components;
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 8);
        EXPECT_LE(maxDifference(levelBytes(image, 0), samples), 4) << c.components;
    }
}

// Four inks become RGB: each channel is what its ink and the black ink leave of white.
// Files with Adobe's marker (as Adobe's programs and libjpeg write CMYK and YCCK) store the
// inks inverted, so 25 % grey, which is black ink alone, is stored as 255, 255, 255, 64.
TEST(JpegReader, CmykAndYcckBecomeRgb)
{
    struct Case {
        const char* name;
        J_COLOR_SPACE stored;
        bool adobeMarker;
        uint8_t inks[4];
        bool rgbOrder;
        uint8_t expected[3];
    };
    const Case cases[] = {
        {"inverted CMYK, 25 % grey", JCS_CMYK, true, {255, 255, 255, 64}, true, {64, 64, 64}},
        {"inverted CMYK, orange", JCS_CMYK, true, {255, 128, 0, 200}, true, {200, 100, 0}},
        {"inverted CMYK, blue first", JCS_CMYK, true, {255, 128, 0, 200}, false, {0, 100, 200}},
        {"inverted YCCK, orange", JCS_YCCK, true, {255, 128, 0, 200}, true, {200, 100, 0}},
        {"plain CMYK without the marker", JCS_CMYK, false, {0, 127, 255, 55}, true, {200, 100, 0}},
    };
    for (const Case& c : cases) {
        Bytes samples;
        for (int i = 0; i < 16 * 8; ++i)
            samples.insert(samples.end(), c.inks, c.inks + 4);
        fixtures::JpegCoding coding;
        coding.stored = c.stored;
        coding.adobeMarker = c.adobeMarker;
        const Bytes file = jpeg(16, 8, 4, JCS_CMYK, samples, false, 100, coding);
        ImageData image;
        ASSERT_TRUE(image.decodeJPEG(file.data(), file.size(), c.rgbOrder, false)) << c.name;
        EXPECT_EQ(image.format, PIXEL_RGB8) << c.name;
        Bytes expected;
        for (int i = 0; i < 16 * 8; ++i)
            expected.insert(expected.end(), c.expected, c.expected + 3);
        EXPECT_LE(maxDifference(levelBytes(image, 0), expected), 3) << c.name;
    }
}

TEST(JpegReader, BlueFirstSwapsTheDecodedChannels)
{
    const Bytes file = jpeg(9, 5, 3, JCS_RGB, pattern(9 * 5 * 3));
    ImageData redFirst, blueFirst;
    ASSERT_TRUE(redFirst.decodeJPEG(file.data(), file.size(), true, false));
    ASSERT_TRUE(blueFirst.decodeJPEG(file.data(), file.size(), false, true));
    EXPECT_EQ(levelBytes(blueFirst, 0), swapped(levelBytes(redFirst, 0), 3));
}

TEST(JpegReader, ProgressiveFiles)
{
    const Bytes samples = smooth(24, 16, 3);
    const Bytes file = jpeg(24, 16, 3, JCS_RGB, samples, true);
    ImageData image;
    ASSERT_TRUE(image.decodeJPEG(file.data(), file.size(), true, false));
    EXPECT_LE(maxDifference(levelBytes(image, 0), samples), 4);
}

TEST(JpegReader, TruncatedFilesAreRefused)
{
    // Cut anywhere, even just before the end marker, a file is refused (libjpeg itself only
    // warns and fills the missing rows with grey).
    for (bool progressive : {false, true}) {
        const Bytes file = jpeg(16, 16, 3, JCS_RGB, pattern(16 * 16 * 3), progressive);
        for (size_t n = 0; n < file.size(); ++n) {
            ImageData image;
            EXPECT_FALSE(image.decodeJPEG(file.data(), n, true, true)) << "length " << n;
            EXPECT_EQ(image.pixels, nullptr);
        }
    }
}

TEST(JpegReader, CorruptFilesAreRefusedWithoutEndingTheProcess)
{
    const Bytes good = jpeg(16, 16, 3, JCS_RGB, pattern(16 * 16 * 3));
    // Find the frame header (SOF0) and make its fields impossible.
    size_t sof = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"not a JPEG", 0, 0x00},
        {"precision 12 in a baseline frame", sof + 4, 12},
        {"height 0 and no DNL", sof + 5, 0},
        {"width 0", sof + 7, 0},
        {"no components", sof + 9, 0},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        if (c.at == sof + 5)
            bad[sof + 6] = 0;
        if (c.at == sof + 7)
            bad[sof + 8] = 0;
        ImageData image;
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodeJPEG(bad.data(), bad.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
    ImageData image;
    EXPECT_FALSE(image.decodeJPEG(good.data(), 0, true, true));
    const Bytes text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(image.decodeJPEG(text.data(), text.size(), true, true));
}

// A progressive file may stop after any scan, but a component whose DC coefficients no scan
// carries would be made-up pixels: such a file is refused.
TEST(JpegReader, ProgressiveFilesMustCarryTheDCOfEveryComponent)
{
    fixtures::JpegCoding separateScans;
    for (int c = 0; c < 3; ++c)
        separateScans.scans.push_back({1, {c}, 0, 0, 0, 0});  // the DC of one component
    for (int c = 0; c < 3; ++c)
        separateScans.scans.push_back({1, {c}, 1, 63, 0, 0});  // then its AC coefficients
    const Bytes samples = smooth(24, 16, 3);
    const Bytes file = jpeg(24, 16, 3, JCS_RGB, samples, false, 95, separateScans);
    std::vector<size_t> scanStarts;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
            scanStarts.push_back(i);
    ASSERT_EQ(scanStarts.size(), 6u);

    const auto endedBefore = [&file](size_t at) {
        Bytes cut(file.begin(), file.begin() + static_cast<long>(at));
        cut.push_back(0xFF);
        cut.push_back(0xD9);  // end of image
        return cut;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool read;
    };
    const Case cases[] = {
        {"every scan", file, true},
        {"the DC of all three components only", endedBefore(scanStarts[3]), true},
        {"the DC of the first component only", endedBefore(scanStarts[1]), false},
        {"the DC of two components", endedBefore(scanStarts[2]), false},
    };
    for (const Case& c : cases) {
        ImageData image;
        EXPECT_EQ(image.decodeJPEG(c.file.data(), c.file.size(), true, false), c.read) << c.what;
        if (c.read && c.file == file) {
            EXPECT_LE(maxDifference(levelBytes(image, 0), samples), 4);
        }
    }
}

// Huffman coding needs a bit or two per block: a file too small for the blocks its header
// declares is refused before the picture is allocated. The most compressible pictures, and
// arithmetic-coded files (which have no such floor), still read.
TEST(JpegReader, OnlyFilesThatCanHoldTheirBlocksAreRead)
{
    const Bytes grey(1024u * 1024u, 128);
    const Bytes flat = jpeg(1024, 1024, 1, JCS_GRAYSCALE, grey, false, 10);
    const Bytes flatProgressive = jpeg(1024, 1024, 1, JCS_GRAYSCALE, grey, true, 10);
    fixtures::JpegCoding arithmetic;
    arithmetic.arithmetic = true;
    const Bytes flatArithmetic = jpeg(1024, 1024, 1, JCS_GRAYSCALE, grey, false, 10, arithmetic);
    ASSERT_LT(flatArithmetic.size() * 8, 1024u * 1024u / 64) << "under a bit per block";

    Bytes claim = jpeg(16, 16, 3, JCS_RGB, pattern(16 * 16 * 3));
    size_t sof = 0;
    for (size_t i = 0; i + 1 < claim.size() && !sof; ++i)
        if (claim[i] == 0xFF && claim[i + 1] == 0xC0)
            sof = i;
    ASSERT_GT(sof, 0u);
    for (size_t at : {sof + 5, sof + 7}) {  // height and width: 16000
        claim[at] = 16000 >> 8;
        claim[at + 1] = 16000 & 0xFF;
    }

    struct Case {
        const char* what;
        const Bytes& file;
        bool read;
    };
    const Case cases[] = {
        {"flat grey, sequential", flat, true},
        {"flat grey, progressive", flatProgressive, true},
        {"flat grey, arithmetic coding", flatArithmetic, true},
        {"a 16 x 16 file claiming 16000 x 16000", claim, false},
    };
    for (const Case& c : cases) {
        ImageData image;
        EXPECT_EQ(image.decodeJPEG(c.file.data(), c.file.size(), true, false), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(image.width, 1024) << c.what;
        }
    }
}
