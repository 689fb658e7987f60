// The TGA reader: 8-bit colour-mapped and grey, 16/24/32-bit true colour, run-length
// packets, image IDs and colour maps of any declared size, the origin bit, and a table of
// malformed files that must be refused without reading out of bounds.
#include "testing/tga_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::tgaFile;
using fixtures::TgaHeader;

namespace {
// Returns the pixels of level 0, or an empty vector when the reader refuses the file. A test that
// compares two results should therefore first check that one of them is not empty.
Bytes decoded(const Bytes& file, bool rgbOrder = true, int* format = nullptr)
{
    ImageData image;
    if (!image.decodeTGA(file.data(), file.size(), rgbOrder, false))
        return {};
    // Written only after a successful decode; on refusal the caller's value stays as it was, which
    // is why callers start it at 0.
    if (format)
        *format = image.format;
    EXPECT_EQ(image.levelCount, 1);
    return levelBytes(image, 0);
}
}  // namespace

// The word is stored low byte first. Its top bit is alpha, followed by five bits each of red,
// green and blue. The result is RGBA even when the alpha bit is clear.
TEST(TgaReader, SixteenBitPixelsCarryOneAlphaBit)
{
    struct Case {
        uint16_t word;
        bool rgbOrder;
        Bytes pixel;
    };
    // Five bits widen by a shift of three with no rounding up, so a full channel of 31 becomes 31
    // * 8 = 248, not 255; alpha becomes 0 or 255. The last word is 0x83FF: alpha set, red 0, green
    // 31, blue 31, giving 0, 248, 248, 255.
    const Case cases[] = {
        {0xFC00, true, {248, 0, 0, 255}},
        {0x7C00, true, {248, 0, 0, 0}},
        {0xFC00, false, {0, 0, 248, 255}},
        {0x83E0 | 0x1F, true, {0, 248, 248, 255}},
    };
    for (const Case& c : cases) {
        TgaHeader h;
        h.depth = 16;
        int format = 0;
        EXPECT_EQ(
            decoded(tgaFile(h, {static_cast<uint8_t>(c.word), static_cast<uint8_t>(c.word >> 8)}), c.rgbOrder, &format),
            c.pixel)
            << std::hex << c.word;
        EXPECT_EQ(format, PIXEL_RGBA8);
    }
}

TEST(TgaReader, RowsAreBottomUpUnlessTheOriginIsAtTheTop)
{
    TgaHeader h;
    h.width = 2;
    h.height = 2;
    const Bytes stored{1, 2, 3, 4, 5, 6, /* row 2 */ 7, 8, 9, 10, 11, 12};  // blue, green, red
    // The first stored row is the bottom one, so the output starts with 7, 8, 9, turned to 9, 8, 7
    // for red first. With blue first, only the rows change places and the bytes inside each pixel
    // stay put.
    EXPECT_EQ(decoded(tgaFile(h, stored)), (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(decoded(tgaFile(h, stored), false), (Bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));

    h.depth = 32;
    h.descriptor = 0x28;  // top-left origin, 8 alpha bits
    h.height = 1;
    int format = 0;
    // Only bytes 0 and 2 of a 32-bit pixel change places; the alpha in byte 3 is copied as it is,
    // so 1, 2, 3, 4 becomes 3, 2, 1, 4.
    EXPECT_EQ(decoded(tgaFile(h, {1, 2, 3, 4, 5, 6, 7, 8}), true, &format), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    EXPECT_EQ(format, PIXEL_RGBA8);
}

TEST(TgaReader, ColourMapsOfAnyDeclaredSizeAfterTheImageId)
{
    // A 5-byte image ID, then 3 entries of 24 bits starting at index 10.
    TgaHeader h;
    h.type = 1;
    h.depth = 8;
    h.width = 3;
    h.idLength = 5;
    h.mapType = 1;
    // Pixel values count from here, not from 0: the first entry in the file answers to value 10.
    // The pixels 12, 10, 11 therefore pick stored entries 2, 0 and 1, which are blue, red and
    // green.
    h.mapFirst = 10;
    h.mapLength = 3;
    h.mapBits = 24;
    const Bytes id{'h', 'e', 'l', 'l', 'o'};
    const Bytes map{0, 0, 255, /* */ 0, 255, 0, /* */ 255, 0, 0};  // red, green, blue
    Bytes rest;
    rest.reserve(id.size() + map.size() + 3);
    rest.insert(rest.end(), id.begin(), id.end());
    rest.insert(rest.end(), map.begin(), map.end());
    rest.insert(rest.end(), {12, 10, 11});
    int format = 0;
    EXPECT_EQ(decoded(tgaFile(h, rest), true, &format), (Bytes{0, 0, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(format, PIXEL_RGB8);

    // 32-bit entries keep their alpha; 16-bit entries are 5-5-5.
    h.idLength = 0;
    h.mapFirst = 0;
    h.mapLength = 1;
    h.mapBits = 32;
    h.width = 1;
    // The first four bytes are the single map entry and the final 0 is the pixel that points to
    // it.
    EXPECT_EQ(decoded(tgaFile(h, {1, 2, 3, 4, 0}), true, &format), (Bytes{3, 2, 1, 4}));
    EXPECT_EQ(format, PIXEL_RGBA8);
    h.mapBits = 16;
    // The entry is 0x7C1F, low byte first: red 31, green 0, blue 31. Unlike a 16-bit true-colour
    // pixel, a 16-bit map entry yields RGB without alpha.
    EXPECT_EQ(decoded(tgaFile(h, {0x1F, 0x7C, 0}), true, &format), (Bytes{248, 0, 248}));
    EXPECT_EQ(format, PIXEL_RGB8);

    // A true-colour file may carry a colour map, which is skipped.
    TgaHeader t;
    t.mapType = 1;
    // Two entries of three bytes make up the six 9s. A reader that did not skip them would return
    // 9, 9, 9 instead of the pixel behind them.
    t.mapLength = 2;
    t.mapBits = 24;
    EXPECT_EQ(decoded(tgaFile(t, {9, 9, 9, 9, 9, 9, 1, 2, 3})), (Bytes{3, 2, 1}));
}

TEST(TgaReader, GreyFilesBecomeRgb)
{
    TgaHeader h;
    h.type = 3;
    h.depth = 8;
    h.width = 2;
    int format = 0;
    EXPECT_EQ(decoded(tgaFile(h, {0, 200}), true, &format), (Bytes{0, 0, 0, 200, 200, 200}));
    EXPECT_EQ(format, PIXEL_RGB8);
}

TEST(TgaReader, RunLengthPackets)
{
    TgaHeader h;
    // Type 10 is the run-length form of true colour. In a packet's first byte the top bit marks a
    // run and the low seven bits hold the pixel count less one.
    h.type = 10;
    h.width = 5;
    // A run of 3 (0x82), then 2 raw pixels (0x01).
    const Bytes packets{0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(decoded(tgaFile(h, packets)), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // A packet that runs past the end of the picture is cut there.
    h.width = 2;
    // 0xFF announces 128 pixels, but only the two that the picture holds may be written.
    EXPECT_EQ(decoded(tgaFile(h, {0xFF, 1, 2, 3})), (Bytes{3, 2, 1, 3, 2, 1}));

    // Colour-mapped run-length data.
    TgaHeader m;
    m.type = 9;
    m.depth = 8;
    m.width = 4;
    m.mapType = 1;
    m.mapLength = 2;
    m.mapBits = 24;
    // The map takes six bytes; 0x83 then repeats index 1 four times. Entry 1 is stored as 255, 0,
    // 0 with blue first, so each pixel comes out as 0, 0, 255.
    EXPECT_EQ(decoded(tgaFile(m, {0, 0, 255, 255, 0, 0, 0x83, 1})),
              (Bytes{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255}));
}

// Run-length data is decoded into the picture's own buffer and widened there (8 and 16 bits
// grow to 3 or 4 bytes a pixel) before the rows are turned round: for every layout, origin
// and channel order, with runs and raw packets crossing rows, a run-length file must give
// exactly what the same pixels stored plainly give.
TEST(TgaReader, RunLengthFilesDecodeLikeTheirPlainTwins)
{
    struct Layout {
        const char* name;
        int type;
        int depth;
        int mapBits;
    };
    const Layout layouts[] = {{"mapped, 24-bit map", 1, 8, 24},
                              {"mapped, 32-bit map", 1, 8, 32},
                              {"mapped, 16-bit map", 1, 8, 16},
                              {"grey", 3, 8, 0},
                              {"16 bits", 2, 16, 0},
                              {"24 bits", 2, 24, 0},
                              {"32 bits", 2, 32, 0}};
    for (const Layout& l : layouts) {
        // One row leaves nothing to turn round; five rows have a middle row that must stay in
        // place while the others swap.
        for (int height : {1, 5}) {
            for (int descriptor : {0, 0x20}) {
                TgaHeader h;
                h.type = l.type;
                h.depth = l.depth;
                h.width = 7;
                h.height = height;
                h.descriptor = descriptor;
                Bytes map;
                if (l.type == 1) {
                    h.mapType = 1;
                    // Both formulas for mapped pixels below are taken modulo 12, so no index falls
                    // outside this map. Change the two together.
                    h.mapLength = 12;
                    h.mapBits = l.mapBits;
                    map = pattern(12 * ((l.mapBits + 7) / 8), 5);
                }
                // Pixels repeat in threes, so runs cross the 7-pixel rows; every sixth one
                // breaks the pattern to make raw packets.
                const int bpp = l.depth / 8;
                Bytes stored;
                const Bytes noise = pattern(static_cast<size_t>(7) * height * bpp, 9);
                // With i counting across the whole picture, pixels 0 to 2 are equal, 3 and 4 are
                // equal, and 5 is noise. Pixels 6 to 8 then form a run that starts on the last
                // pixel of row 0 and ends in row 1.
                for (int i = 0; i < 7 * height; ++i)
                    for (int k = 0; k < bpp; ++k)
                        stored.push_back(static_cast<uint8_t>(
                            i % 6 == 5 ? noise[i * bpp + k] % 12 : (i / 3 * 7 + k * 3) % (l.type == 1 ? 12 : 256)));
                Bytes plainRest = map, rleRest = map;
                plainRest.insert(plainRest.end(), stored.begin(), stored.end());
                // Only the pixels are packed; the colour map stays plain in front of them. The
                // packets are built over the picture as one sequence, not row by row, which lets
                // them cross rows.
                fixtures::appendRunLengthPackets(rleRest, stored.data(), stored.size() / bpp, bpp);
                TgaHeader r = h;
                // The run-length types are the plain ones plus 8: 1, 2 and 3 become 9, 10 and 11.
                r.type = h.type + 8;
                for (bool rgbOrder : {true, false}) {
                    int plainFormat = 0, rleFormat = 0;
                    const Bytes plain = decoded(tgaFile(h, plainRest), rgbOrder, &plainFormat);
                    // Without this check, two refused files would both give empty vectors and pass
                    // as equal.
                    ASSERT_FALSE(plain.empty()) << l.name;
                    EXPECT_EQ(decoded(tgaFile(r, rleRest), rgbOrder, &rleFormat), plain)
                        << l.name << ", height " << height << ", descriptor " << descriptor;
                    EXPECT_EQ(rleFormat, plainFormat) << l.name;
                }
            }
        }
    }
}

TEST(TgaReader, EveryTruncationIsRefused)
{
    TgaHeader plain;
    plain.width = 3;
    plain.height = 2;
    plain.depth = 32;
    TgaHeader rle = plain;
    rle.type = 10;
    TgaHeader mapped;
    mapped.type = 1;
    mapped.depth = 8;
    mapped.width = 2;
    mapped.idLength = 2;
    mapped.mapType = 1;
    mapped.mapLength = 2;
    mapped.mapBits = 24;
    // Each file ends exactly with its last needed byte, so even a cut of one byte must be noticed.
    // The second holds a run of 2 and a raw packet of 4, the six pixels of a 3 x 2 picture; the
    // third has a 2-byte image ID, a 6-byte map and two indices.
    const Bytes files[] = {
        tgaFile(plain, pattern(24)),
        tgaFile(rle, {0x81, 1, 2, 3, 4, 0x03, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
        tgaFile(mapped, {'i', 'd', 1, 2, 3, 4, 5, 6, 0, 1}),
    };
    for (const Bytes& file : files) {
        // The same object is used for the full file and for every cut. The first refusal must
        // therefore also drop the picture that the successful decode left behind.
        ImageData image;
        ASSERT_TRUE(image.decodeTGA(file.data(), file.size(), true, false));
        for (size_t n = 0; n < file.size(); ++n) {
            EXPECT_FALSE(image.decodeTGA(file.data(), n, true, true)) << "length " << n;
            EXPECT_EQ(image.pixels, nullptr);
            EXPECT_EQ(image.width, 0);
        }
    }
}

TEST(TgaReader, MalformedFilesAreRefused)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    // Starts from a valid 2 x 2 picture of 24 bits, whose pixels need 12 bytes, and applies one
    // change, so that a refusal can be traced to that change.
    auto with = [](auto change) {
        TgaHeader h;
        h.width = 2;
        h.height = 2;
        change(h);
        return h;
    };
    TgaHeader mapped = with([](TgaHeader& h) {
        h.type = 1;
        h.depth = 8;
        h.mapType = 1;
        h.mapLength = 4;
        h.mapBits = 24;
    });
    // Where a header field is at fault, enough data follows for the refusal not to be blamed on a
    // short file. The cases about missing data do the reverse: the run covers 3 of 4 pixels and
    // then the file stops, and the raw packet announces 4 pixels but brings 2.
    const Case cases[] = {
        {"zero width", tgaFile(with([](TgaHeader& h) { h.width = 0; }), pattern(12))},
        {"zero height", tgaFile(with([](TgaHeader& h) { h.height = 0; }), pattern(12))},
        {"too wide", tgaFile(with([](TgaHeader& h) {
                                 // All 3 * 16385 bytes are supplied, so the width alone is the
                                 // reason to refuse.
                                 h.width = 16385;
                                 h.height = 1;
                             }),
                             pattern(3 * 16385))},
        {"depth 15", tgaFile(with([](TgaHeader& h) { h.depth = 15; }), pattern(8))},
        {"depth 8 true colour", tgaFile(with([](TgaHeader& h) { h.depth = 8; }), pattern(4))},
        {"no image data", tgaFile(with([](TgaHeader& h) { h.type = 0; }), pattern(12))},
        {"huffman coded", tgaFile(with([](TgaHeader& h) { h.type = 32; }), pattern(12))},
        {"mapped without a map", tgaFile(with([](TgaHeader& h) {
                                             h.type = 1;
                                             h.depth = 8;
                                         }),
                                         pattern(4))},
        {"map entries of 8 bits", tgaFile(with([](TgaHeader& h) {
                                              h.type = 1;
                                              h.depth = 8;
                                              h.mapType = 1;
                                              h.mapLength = 4;
                                              h.mapBits = 8;
                                          }),
                                          pattern(8))},
        {"map type 2", tgaFile(with([](TgaHeader& h) { h.mapType = 2; }), pattern(12))},
        {"map past the end", tgaFile(mapped, pattern(11))},
        {"index past the map", tgaFile(mapped,
                                       [] {
                                           // Twelve bytes fill the four map entries, numbered 0 to
                                           // 3. Index 4 is the first one past them, and it sits
                                           // between valid indices, so checking only the first or
                                           // last pixel would miss it.
                                           Bytes b = pattern(12);
                                           b.insert(b.end(), {0, 1, 4, 3});
                                           return b;
                                       }())},
        {"run-length data ends early", tgaFile(with([](TgaHeader& h) { h.type = 10; }), {0x82, 1, 2, 3})},
        {"raw packet ends early", tgaFile(with([](TgaHeader& h) { h.type = 10; }), {0x03, 1, 2, 3, 4, 5, 6})},
        {"image ID past the end", tgaFile(with([](TgaHeader& h) { h.idLength = 200; }), pattern(12))},
    };
    for (const Case& c : cases) {
        ImageData image;
        // The image takes ownership of this buffer. Starting with a picture shows that a refused
        // file leaves the image empty rather than holding its old contents.
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodeTGA(c.file.data(), c.file.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
        EXPECT_EQ(image.format, PIXEL_NONE) << c.what;
    }
}
