// The JPEG reader: grey, colour and four-component files, the channel order, progressive
// files, and corrupt or truncated files, which are refused without ending the process.
#include <cstdio>

#include <jpeglib.h>

#include "tests/image/image_test_util.h"

using namespace imagetest;

namespace {
// Encodes samples in memory with libjpeg (a smooth picture keeps the losses small).
Bytes jpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples,
           bool progressive = false, int quality = 95)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(y) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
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
} // namespace

TEST(JpegReader, GreyColourAndFourComponents)
{
    struct Case {
        int components;
        J_COLOR_SPACE space;
        int format;
    };
    const Case cases[] = {{1, JCS_GRAYSCALE, PIXEL_I8}, {3, JCS_RGB, PIXEL_RGB8}, {4, JCS_CMYK, PIXEL_RGBA8}};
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
