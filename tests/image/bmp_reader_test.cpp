// The BMP reader: 8-bit palettes of any length up to 256, 24- and 32-bit rows with their
// padding, the pixel-data offset, longer information headers, top-down files, channel
// masks, and a table of malformed files that must be refused.
#include <climits>

#include "testing/bmp_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::bmpFile;
using fixtures::BmpLayout;

namespace {
// Describes small BMP files as BmpLayout values, turns them into bytes with bmpFile, and compares
// what decodeBMP makes of them with hand-written pixels. This helper returns level 0, or an empty
// result when the reader refuses the file, in which case format is not written. With rgbOrder true
// the result is red first; with false it keeps the blue-first order of the file. The refusal tests
// call decodeBMP directly instead, because they also check the state the image is left in.
Bytes decoded(const Bytes& file, bool rgbOrder = true, int* format = nullptr)
{
    ImageData image;
    if (!image.decodeBMP(file.data(), file.size(), rgbOrder, false))
        return {};
    if (format)
        *format = image.format;
    return levelBytes(image, 0);
}

// Entry i holds i, i + 1, i + 2 and a zero byte, so its three channels differ and a swapped order
// shows up. Values wrap at 256: entry 255 is 255, 0, 1.
Bytes greyPalette(int entries)
{
    Bytes p;
    for (int i = 0; i < entries; ++i)
        p.insert(p.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2), 0});
    return p;
}
}  // namespace

TEST(BmpReader, TwentyFourBitRowsSkipTheirPaddingAndComeOutUpright)
{
    // 3 pixels wide: 9 bytes and 3 padding bytes per row; the first stored row is the bottom.
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    // The 0xEE padding value occurs in no pixel, so a reader that failed to skip it would produce
    // visibly wrong bytes.
    s.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE};
    int format = 0;
    // The second stored row, 10 to 18, comes out first, and each triple is reversed: 10, 11, 12
    // becomes 12, 11, 10.
    EXPECT_EQ(decoded(bmpFile(s), true, &format),
              (Bytes{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    EXPECT_EQ(format, PIXEL_RGB8);
    EXPECT_EQ(decoded(bmpFile(s), false), (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A negative height stores the top row first.
    s.height = -2;
    EXPECT_EQ(decoded(bmpFile(s), false), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));

    // The padding of the last row may be missing.
    s.height = 2;
    Bytes cut = bmpFile(s);
    // Removing 3 bytes takes away just the padding; the 9 pixel bytes of the last stored row are
    // still complete.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(decoded(cut, false), (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(BmpReader, PalettesUpToTheirDeclaredLength)
{
    BmpLayout s;
    s.bits = 8;
    s.width = 2;
    s.palette = greyPalette(256);
    // Two index bytes and two bytes of padding. Index 255 reads the wrapped entry 255, 0, 1, which
    // is 1, 0, 255 with red first.
    s.pixels = {0, 255, 0, 0};
    int format = 0;
    EXPECT_EQ(decoded(bmpFile(s), true, &format), (Bytes{2, 1, 0, 1, 0, 255}));
    EXPECT_EQ(format, PIXEL_RGB8);
    EXPECT_EQ(decoded(bmpFile(s), false), (Bytes{0, 1, 2, 255, 0, 1}));

    // Two colours used: the pixels follow the short palette; index 2 is not in it.
    s.coloursUsed = 2;
    // Two entries take 8 bytes instead of 1024, so a reader that assumed a full palette would look
    // for the pixels too far on.
    s.palette = greyPalette(2);
    s.pixels = {1, 0, 0, 0};
    EXPECT_EQ(decoded(bmpFile(s)), (Bytes{3, 2, 1, 2, 1, 0}));
    // An index outside the palette refuses the whole file; it is not clamped or drawn as black.
    s.pixels = {1, 2, 0, 0};
    EXPECT_TRUE(decoded(bmpFile(s)).empty());
}

TEST(BmpReader, HonoursTheDataOffsetAndLongerHeaders)
{
    // A 124-byte header, then 6 bytes of gap before the pixel data.
    BmpLayout s;
    s.infoSize = 124;
    // The gap bytes would appear as pixel values if the data were taken from directly behind the
    // header.
    s.extra = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    s.pixels = {1, 2, 3, 0};
    EXPECT_EQ(decoded(bmpFile(s)), (Bytes{3, 2, 1}));

    // 32-bit with standard masks (bit fields) keeps alpha; other masks are refused.
    BmpLayout m;
    m.infoSize = 108;
    m.bits = 32;
    m.compression = 3;
    m.pixels = {1, 2, 3, 4};
    Bytes file = bmpFile(m);
    // The 14-byte file header and the first 40 bytes of the information header put the masks at
    // offset 54, in the order red, green, blue, alpha. The stored bytes 1, 2, 3, 4 form the word
    // 0x04030201, so the red mask 0x00FF0000 selects 3.
    put32(file, 54, 0x00FF0000);
    put32(file, 58, 0x0000FF00);
    put32(file, 62, 0x000000FF);
    put32(file, 66, 0xFF000000);
    int format = 0;
    EXPECT_EQ(decoded(file, true, &format), (Bytes{3, 2, 1, 4}));
    EXPECT_EQ(format, PIXEL_RGBA8);
    // Exchanging the red and blue masks describes a valid layout in the opposite order, which the
    // reader refuses and does not reorder.
    put32(file, 54, 0x000000FF);
    put32(file, 62, 0x00FF0000);
    EXPECT_TRUE(decoded(file).empty());

    // Plain 32-bit rows are taken as blue, green, red, alpha.
    BmpLayout plain;
    plain.bits = 32;
    plain.width = 2;
    plain.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(decoded(bmpFile(plain), false), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BmpReader, EveryTruncationIsRefused)
{
    BmpLayout colour;
    colour.width = 4;  // 12 bytes a row: no padding, so every byte counts
    colour.height = 2;
    colour.pixels = pattern(24);
    // Four index bytes also fill a row without padding, and the indices 0 to 7 lie inside the
    // 16-entry palette, so the complete file is valid.
    BmpLayout indexed;
    indexed.bits = 8;
    indexed.width = 4;
    indexed.height = 2;
    indexed.coloursUsed = 16;
    indexed.palette = greyPalette(16);
    indexed.pixels = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Bytes& file : {bmpFile(colour), bmpFile(indexed)}) {
        ImageData image;
        // The complete file has to decode first. That proves the later refusals come from the
        // missing bytes, and it leaves pixels in the image for the first failed call to clear.
        ASSERT_TRUE(image.decodeBMP(file.data(), file.size(), true, false));
        for (size_t n = 0; n < file.size(); ++n) {
            EXPECT_FALSE(image.decodeBMP(file.data(), n, true, true)) << "length " << n;
            EXPECT_EQ(image.pixels, nullptr);
        }
    }
}

TEST(BmpReader, MalformedFilesAreRefused)
{
    // Starts from a valid 2x2 picture of 24 bits, whose rows take 6 bytes plus 2 of padding, 16 in
    // total. The change is applied before the bytes are built, so a case departs from a good file
    // only in what it sets.
    auto with = [](auto change) {
        BmpLayout s;
        s.width = 2;
        s.height = 2;
        s.pixels = pattern(16);
        change(s);
        return bmpFile(s);
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes badMagic = with([](BmpLayout&) {});
    badMagic[1] = 'A';
    Bytes longHeader = with([](BmpLayout&) {});
    // Offset 14 is the header's own size field. Patching the finished bytes raises the claimed
    // size without making the file longer.
    put32(longHeader, 14, 4000);
    // The most negative height needs its own case because its positive counterpart does not fit in
    // an int, so flipping the sign cannot work.
    const Case cases[] = {
        {"bad magic", badMagic},
        {"zero width", with([](BmpLayout& s) { s.width = 0; })},
        {"zero height", with([](BmpLayout& s) { s.height = 0; })},
        {"negative width", with([](BmpLayout& s) { s.width = -2; })},
        {"most negative height", with([](BmpLayout& s) { s.height = INT_MIN; })},
        {"width past the limit", with([](BmpLayout& s) { s.width = 16385; })},
        {"width that overflows", with([](BmpLayout& s) {
             // Multiplied in 32 bits these two sides wrap around to 1, so a size check on the
             // wrapped product would accept a tiny file.
             s.width = 0x7FFFFFFF;
             s.height = 0x7FFFFFFF;
         })},
        {"16 bits", with([](BmpLayout& s) { s.bits = 16; })},
        {"4 bits", with([](BmpLayout& s) {
             s.bits = 4;
             s.palette = greyPalette(16);
         })},
        {"run-length 8-bit", with([](BmpLayout& s) {
             s.bits = 8;
             s.compression = 1;
             s.palette = greyPalette(256);
         })},
        {"compressed 24-bit", with([](BmpLayout& s) { s.compression = 4; })},
        {"core header", with([](BmpLayout& s) { s.infoSize = 12; })},
        {"header past the end", longHeader},
        {"offset past the end", with([](BmpLayout& s) { s.offset = 5000; })},
        {"offset inside the header", with([](BmpLayout& s) { s.offset = 20; })},
        {"offset inside the palette", with([](BmpLayout& s) {
             // With a 40-byte information header the palette starts at 54 and its 1024 bytes end
             // at 1078, so offset 60 points into the colours.
             s.bits = 8;
             s.palette = greyPalette(256);
             s.offset = 60;
         })},
        {"too many colours", with([](BmpLayout& s) {
             s.bits = 8;
             s.coloursUsed = 257;
             s.palette = greyPalette(257);
         })},
        {"palette past the end", with([](BmpLayout& s) {
             s.bits = 8;
             // A hundred entries are 400 bytes where a full palette takes 1024. Without pixels, no
             // later bytes can pass for the missing entries.
             s.pixels.clear();
             s.palette = greyPalette(100);
         })},
    };
    for (const Case& c : cases) {
        ImageData image;
        // The image begins with a picture of its own, so the checks below show that a refusal also
        // drops the earlier contents.
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodeBMP(c.file.data(), c.file.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
    }
}
