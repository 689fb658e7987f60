// The PCX reader: run-length packets for 8-bit (palette at the end) and 24-bit (three
// planes) files, bytes-per-line padding, runs across lines, the window origin, and a table
// of malformed files that must be refused.
#include "testing/pcx_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::pcxFile;
using fixtures::PcxHeader;

namespace {
// 256 entries; entry i is (i, 255 - i, i / 2), behind the 0x0C marker.
Bytes palette()
{
    Bytes p{0x0C};
    for (int i = 0; i < 256; ++i)
        p.insert(p.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)});
    return p;
}

Bytes decoded(const Bytes& file, bool rgbOrder = true, int* width = nullptr)
{
    ImageData image;
    if (!image.decodePCX(file.data(), file.size(), rgbOrder, false))
        return {};
    EXPECT_EQ(image.format, PIXEL_RGB8);
    if (width)
        *width = image.width;
    return levelBytes(image, 0);
}
}  // namespace

TEST(PcxReader, EightBitRunsIndexThePalette)
{
    // 0xC3, 5: colour 5 three times; 0xC0, 9: nothing; 7: one pixel of colour 7.
    PcxHeader s;
    s.xMax = 3;
    s.bytesPerLine = 4;
    const Bytes file = pcxFile(s, {0xC3, 5, 0xC0, 9, 7}, palette());
    EXPECT_EQ(decoded(file), (Bytes{5, 250, 2, 5, 250, 2, 5, 250, 2, 7, 248, 3}));
    EXPECT_EQ(decoded(file, false), (Bytes{2, 250, 5, 2, 250, 5, 2, 250, 5, 3, 248, 7}));

    // A palette without the marker byte in front is read the same way.
    const Bytes marked = palette();
    Bytes unmarked = pcxFile(s, {0xC3, 5, 0xC0, 9, 7}, Bytes(marked.begin() + 1, marked.end()));
    EXPECT_EQ(decoded(unmarked), (Bytes{5, 250, 2, 5, 250, 2, 5, 250, 2, 7, 248, 3}));
}

TEST(PcxReader, ThreePlanesPerRow)
{
    // 2x2: each row is a red line, a green line and a blue line.
    PcxHeader s;
    s.planes = 3;
    s.xMax = 1;
    s.yMax = 1;
    s.bytesPerLine = 2;
    const Bytes data{10, 11, 20, 21, 0xC2, 30, /* row 2 */ 40, 41, 0xC2, 0xC8, 60, 61};
    EXPECT_EQ(decoded(pcxFile(s, data)), (Bytes{10, 20, 30, 11, 21, 30, 40, 0xC8, 60, 41, 0xC8, 61}));
    EXPECT_EQ(decoded(pcxFile(s, data), false), (Bytes{30, 20, 10, 30, 21, 11, 60, 0xC8, 40, 61, 0xC8, 41}));
}

TEST(PcxReader, PaddedLinesRunsAcrossLinesAndTheWindowOrigin)
{
    // Width 3 with 4 bytes per line: the fourth byte of each line is padding. The run of 5
    // crosses from the first line into the second.
    PcxHeader s;
    s.xMin = 10;
    s.xMax = 12;
    s.yMin = 3;
    s.yMax = 4;
    s.bytesPerLine = 4;
    int width = 0;
    EXPECT_EQ(decoded(pcxFile(s, {1, 2, 0xC5, 3, 0xEE}, palette()), true, &width),
              (Bytes{1, 254, 0, 2, 253, 1, 3, 252, 1, 3, 252, 1, 3, 252, 1, 3, 252, 1}));
    EXPECT_EQ(width, 3);
}

TEST(PcxReader, EveryTruncationIsRefused)
{
    PcxHeader colour;
    colour.planes = 3;
    colour.xMax = 2;
    colour.yMax = 1;
    colour.bytesPerLine = 4;
    PcxHeader indexed;
    indexed.xMax = 3;
    indexed.yMax = 1;
    indexed.bytesPerLine = 4;
    const Bytes files[] = {
        pcxFile(colour, {1, 2, 3, 0, 0xC4, 9, 0xC4, 1, 0xC1, 0xC1, 0xC3, 2, 4, 5, 6, 0, 7, 8, 9, 0}),
        pcxFile(indexed, {0xC4, 5, 1, 2, 3, 0}, palette()),
    };
    for (const Bytes& file : files) {
        ImageData image;
        ASSERT_TRUE(image.decodePCX(file.data(), file.size(), true, false));
        // Every cut inside the header or the encoded lines (for the 8-bit file the palette
        // then starts too early, which leaves the lines too short). A file one byte short
        // cannot be told from one written without the 0x0C marker, so that length is left out.
        for (size_t n = 0; n + 1 < file.size(); ++n) {
            EXPECT_FALSE(image.decodePCX(file.data(), n, true, true)) << "length " << n;
            EXPECT_EQ(image.pixels, nullptr);
        }
    }
}

TEST(PcxReader, MalformedFilesAreRefused)
{
    auto with = [](auto change) {
        PcxHeader s;
        s.planes = 3;
        s.xMax = 1;
        s.yMax = 1;
        s.bytesPerLine = 2;
        change(s);
        return pcxFile(s, Bytes(12, 7));
    };
    Bytes badMagic = with([](PcxHeader&) {});
    badMagic[0] = 0x0B;
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"bad magic", badMagic},
        {"not run-length encoded", with([](PcxHeader& s) { s.encoding = 0; })},
        {"1 bit per plane", with([](PcxHeader& s) { s.bits = 1; })},
        {"4 planes", with([](PcxHeader& s) { s.planes = 4; })},
        {"2 planes", with([](PcxHeader& s) { s.planes = 2; })},
        {"lines shorter than the width", with([](PcxHeader& s) { s.bytesPerLine = 1; })},
        {"end before start", with([](PcxHeader& s) {
             s.xMin = 5;
             s.xMax = 4;
         })},
        {"too wide", with([](PcxHeader& s) {
             s.xMax = 16384;
             s.bytesPerLine = 16385;
         })},
        {"huge and empty", with([](PcxHeader& s) {
             s.xMax = 9999;
             s.yMax = 9999;
             s.bytesPerLine = 10000;
         })},
        {"8-bit without room for a palette", pcxFile(PcxHeader{}, {0xC1, 0})},
        {"stream ends in a run", with([](PcxHeader& s) {
             s.xMax = 7;
             s.bytesPerLine = 8;
         })},
    };
    for (const Case& c : cases) {
        ImageData image;
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodePCX(c.file.data(), c.file.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
    // A run byte as the very last byte of the stream has no value to repeat.
    PcxHeader s;
    s.planes = 3;
    s.bytesPerLine = 1;
    EXPECT_TRUE(decoded(pcxFile(s, {1, 2, 0xC1})).empty());
}
