// Fuzz target for one image reader, chosen at build time by FUZZ_IMAGE_KIND (0 DDS, 1 TGA,
// 2 BMP, 3 PCX, 4 PNG, 5 JPEG). Each input is decoded from memory in both channel orders
// and read from a file with room for the mip chain; the three must agree, a failure must
// leave the image empty and the reserved chain must be zeroed.
#include <climits>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "image/image_data.h"

#ifndef FUZZ_IMAGE_KIND
#error "FUZZ_IMAGE_KIND selects the reader"
#endif

namespace {

struct Reader {
    const char* fileName;
    bool (ImageData::*decode)(const uint8_t*, size_t, bool, bool);
    bool (ImageData::*read)(const char*, bool, bool);
};

const Reader READERS[] = {
    {"in.dds", &ImageData::decodeDDS, &ImageData::readDDS}, {"in.tga", &ImageData::decodeTGA, &ImageData::readTGA},
    {"in.bmp", &ImageData::decodeBMP, &ImageData::readBMP}, {"in.pcx", &ImageData::decodePCX, &ImageData::readPCX},
    {"in.png", &ImageData::decodePNG, &ImageData::readPNG}, {"in.jpg", &ImageData::decodeJPEG, &ImageData::readJPEG},
};
const Reader& reader = READERS[FUZZ_IMAGE_KIND];

void checkEmpty(const ImageData& image)
{
    FUZZ_CHECK(image.pixels == nullptr);
    FUZZ_CHECK(image.width == 0 && image.height == 0);
}

void checkShape(const ImageData& image)
{
    FUZZ_CHECK(image.pixels != nullptr);
    FUZZ_CHECK(image.width >= 1 && image.width <= MAX_IMAGE_SIDE);
    FUZZ_CHECK(image.height >= 1 && image.height <= MAX_IMAGE_SIDE);
    FUZZ_CHECK(image.format >= PIXEL_I8 && image.format <= PIXEL_DXT5);
    FUZZ_CHECK(image.levelCount >= 1 && image.levelCount <= ImageData::getFullChainCount(image.width, image.height));
}

bool sameShape(const ImageData& a, const ImageData& b)
{
    return a.width == b.width && a.height == b.height && a.format == b.format;
}

// Level 0 of b is level 0 of a with bytes 0 and 2 of every pixel exchanged (formats with
// a channel order) or the same bytes (all others).
bool swappedLevel0(const ImageData& a, const ImageData& b)
{
    const size_t bytes = a.getSize(0, 1);
    if (a.format != PIXEL_RGB8 && a.format != PIXEL_RGBA8)
        return std::memcmp(a.pixels, b.pixels, bytes) == 0;
    const size_t step = a.format == PIXEL_RGB8 ? 3 : 4;
    for (size_t i = 0; i < bytes; i += step) {
        if (a.pixels[i] != b.pixels[i + 2] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i])
            return false;
        if (step == 4 && a.pixels[i + 3] != b.pixels[i + 3])
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageData bgr, rgb, file;
    const bool bgrOk = (bgr.*reader.decode)(data, size, false, false);
    const bool rgbOk = (rgb.*reader.decode)(data, size, true, false);
    const std::string path = fuzzsupport::scratchFile(reader.fileName);
    FUZZ_CHECK(fuzzsupport::writeFile(path, data, size));
    const bool fileOk = (file.*reader.read)(path.c_str(), true, true);

    FUZZ_CHECK(bgrOk == rgbOk);
    FUZZ_CHECK(rgbOk == fileOk);
    if (!rgbOk) {
        checkEmpty(bgr);
        checkEmpty(rgb);
        checkEmpty(file);
        return 0;
    }
    checkShape(bgr);
    checkShape(rgb);
    checkShape(file);
    FUZZ_CHECK(rgb.levelCount == 1 && bgr.levelCount == 1);
    FUZZ_CHECK(sameShape(bgr, rgb) && sameShape(rgb, file));
    FUZZ_CHECK(swappedLevel0(bgr, rgb));
    FUZZ_CHECK(std::memcmp(rgb.pixels, file.pixels, rgb.getSize(0, 1)) == 0);

    // Room reserved for the mip chain of a picture with a channel order: every byte after
    // the levels read is there and zero (the chain builder writes into it).
    if (isEightBitFormat(file.format)) {
        const size_t stored = file.getSize(0, file.levelCount);
        const size_t chain = file.getSize(0, INT_MAX);
        for (size_t i = stored; i < chain; ++i)
            FUZZ_CHECK(file.pixels[i] == 0);
    }
    return 0;
}
