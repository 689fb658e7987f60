// Fuzz target for readImageFile and what the texture loader does with a picture it read.
// The first byte chooses the extension (bits 0-2: dds tga bmp pcx png jpg, 6 unknown, 7
// none), the channel order (bit 3), the loader's treatment (bits 4-5: plain texture with
// its chain built, normal map, alpha from the level, level 0 only) and debug tints (bit 6);
// the rest is the file. Every level the image then claims is read through.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "image/image_data.h"

namespace {

const char* const NAMES[8] = {"in.dds", "in.tga", "in.bmp", "in.pcx", "in.png", "in.jpg", "in.xyz", "in"};

enum Treatment { PLAIN, NORMAL_MAP, ALPHA_FROM_LEVEL, LEVEL_ZERO };

// Reads every byte of every stored level, so a level that runs past the buffer is caught.
unsigned touchLevels(const ImageData& image)
{
    unsigned sum = 0;
    for (int level = 0; level < image.levelCount; ++level) {
        const uint8_t* p = image.getPixels(level);
        FUZZ_CHECK(p != nullptr);
        FUZZ_CHECK(image.getWidth(level) >= 1 && image.getHeight(level) >= 1);
        const size_t bytes = image.getSize(level, 1);
        for (size_t i = 0; i < bytes; ++i)
            sum += p[i];
    }
    FUZZ_CHECK(image.getPixels(image.levelCount) == nullptr);
    return sum;
}

void checkImage(const ImageData& image)
{
    FUZZ_CHECK(image.pixels != nullptr);
    FUZZ_CHECK(image.width >= 1 && image.height >= 1);
    FUZZ_CHECK(image.levelCount >= 1 && image.levelCount <= ImageData::getFullChainCount(image.width, image.height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const std::string path = fuzzsupport::scratchFile(NAMES[selector & 7]);
    const bool rgbOrder = (selector & 8) != 0;
    const int treatment = (selector >> 4) & 3;
    const bool tint = (selector & 64) != 0;
    FUZZ_CHECK(fuzzsupport::writeFile(path, data + 1, size - 1));

    ImageData image;
    const int mipMode = treatment == NORMAL_MAP ? 1 : treatment == LEVEL_ZERO ? 0 : 2;
    if (!image.readImageFile(path.c_str(), rgbOrder, mipMode)) {
        FUZZ_CHECK(image.pixels == nullptr && image.width == 0 && image.height == 0);
        return 0;
    }
    checkImage(image);
    if (mipMode == 0)
        FUZZ_CHECK(image.levelCount == 1);
    touchLevels(image);

    if (treatment == NORMAL_MAP) {
        if (image.format != PIXEL_I8)
            image.convertToGrey(rgbOrder, false);
        image.heightToNormalMap(rgbOrder);
        image.buildMipChain();
    } else if (treatment == ALPHA_FROM_LEVEL) {
        image.alphaFromLevel();
    }
    checkImage(image);
    touchLevels(image);

    // The upload path: block formats are unpacked where compressed uploads are missing.
    if (isBlockFormat(image.format)) {
        const int before = image.levelCount;
        FUZZ_CHECK(image.decompress());
        FUZZ_CHECK(image.levelCount == before && isEightBitFormat(image.format));
    }
    if (tint)
        image.tintMipMaps();
    checkImage(image);
    touchLevels(image);
    return 0;
}
