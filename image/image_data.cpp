// ImageData storage: construction, level sizes and addresses, adopting buffers. The
// operations, readers and writers live in their own files.
#include "image/image_data.h"

#include "image/mip_levels.h"

ImageData::ImageData() : pixels(nullptr), width(0), height(0), levelCount(0), format(PIXEL_NONE), ownsPixels(true) {}

ImageData::~ImageData()
{
    if (ownsPixels)
        delete[] pixels;
}

void ImageData::clear()
{
    if (ownsPixels)
        delete[] pixels;
    pixels = nullptr;
    width = height = levelCount = 0;
    format = PIXEL_NONE;
    ownsPixels = true;
}

int ImageData::getFullChainCount(int w, int h)
{
    int larger = w > h ? w : h;
    return fullChainLevels(larger);
}

size_t ImageData::getSize(int firstLevel, int count, int fmt) const
{
    // decompress and convertToGrey pass another format to size their output for the same levels.
    if (fmt == PIXEL_NONE)
        fmt = format;
    const size_t pixelBytes = static_cast<size_t>(getBytesPerPixel(fmt));
    const size_t blockBytes = static_cast<size_t>(getBytesPerBlock(fmt));
    size_t w = static_cast<size_t>(mipLevelSide(width, firstLevel));
    size_t h = static_cast<size_t>(mipLevelSide(height, firstLevel));
    size_t units = 0;
    for (int i = 0; i < count; ++i) {
        // Partial blocks count whole: a 5x5 DXT1 level takes 2 x 2 blocks of 8 bytes, 32 in all.
        units += blockBytes ? ((w + 3) / 4) * ((h + 3) / 4) : w * h;
        // Ends a count of INT_MAX at the last level; further rounds would keep adding 1x1 levels.
        if (w == 1 && h == 1)
            break;
        // A side stays at 1 while the other still halves: 8x2, 4x1, 2x1, 1x1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return units * (blockBytes ? blockBytes : pixelBytes);
}

uint8_t* ImageData::getPixels(int level)
{
    if (!pixels || level < 0 || level >= levelCount)
        return nullptr;
    // Levels lie back to back, so the size of those before this one is its offset, 0 for level 0.
    return pixels + getSize(0, level);
}

const uint8_t* ImageData::getPixels(int level) const { return const_cast<ImageData*>(this)->getPixels(level); }

int ImageData::getWidth(int level) const { return mipLevelSide(width, level); }
int ImageData::getHeight(int level) const { return mipLevelSide(height, level); }

void ImageData::setPixels(uint8_t* buffer, int w, int h, int fmt, bool owns, bool fullChain)
{
    // Passing the current buffer again must not free it, since it is stored right after.
    if (ownsPixels && pixels != buffer)
        delete[] pixels;
    pixels = buffer;
    width = w;
    height = h;
    format = fmt;
    ownsPixels = owns;
    levelCount = fullChain ? getFullChainCount(w, h) : 1;
}

// Changes only the buffer and its ownership; decompress and convertToGrey set format themselves.
void ImageData::adoptBuffer(uint8_t* buffer)
{
    if (ownsPixels && pixels != buffer)
        delete[] pixels;
    pixels = buffer;
    ownsPixels = true;
}
