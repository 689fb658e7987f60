// ImageData::alphaFromLevel: an RGBA copy of every stored level whose alpha falls from 255
// on level 0 to 0 on the last level, so that distant texels fade out.
#include <memory>
#include <new>

#include "image/image_data.h"

bool ImageData::alphaFromLevel()
{
    if ((format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || levelCount < 2)
        return false;
    const int inChannels = getChannelCount(format);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[getSize(0, levelCount, PIXEL_RGBA8)]);
    if (!out)
        return false;
    const uint8_t* in = pixels;
    uint8_t* o = out.get();
    for (int level = 0; level < levelCount; ++level) {
        const uint8_t alpha = static_cast<uint8_t>(255 - level * 255 / (levelCount - 1));
        const size_t count = static_cast<size_t>(getWidth(level)) * getHeight(level);
        for (size_t i = 0; i < count; ++i, in += inChannels, o += 4) {
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
            o[3] = alpha;
        }
    }
    adoptBuffer(out.release());
    format = PIXEL_RGBA8;
    return true;
}
