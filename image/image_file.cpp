// readImageFile and writeImageFile: the file format follows the extension; after reading,
// the sides are rounded to powers of two and the mip chain is prepared or built.
#include "image/image_data.h"
#include "image/image_io.h"

#include <cstring>

using namespace imageio;

namespace {
enum FileKind { FILE_UNKNOWN, FILE_DDS, FILE_JPEG, FILE_PNG, FILE_TGA, FILE_BMP, FILE_PCX };

FileKind kindOf(const char* path)
{
    char ext[8];
    getExtension(path, ext, sizeof ext);
    if (!std::strcmp(ext, ".dds"))
        return FILE_DDS;
    if (!std::strcmp(ext, ".jpg") || !std::strcmp(ext, ".jpeg"))
        return FILE_JPEG;
    if (!std::strcmp(ext, ".png"))
        return FILE_PNG;
    if (!std::strcmp(ext, ".tga"))
        return FILE_TGA;
    if (!std::strcmp(ext, ".bmp"))
        return FILE_BMP;
    if (!std::strcmp(ext, ".pcx"))
        return FILE_PCX;
    return FILE_UNKNOWN;
}

// The nearest power of two: 2^e, or 2^(e+1) once the side reaches 1.5 * 2^e.
int roundToPowerOfTwo(int side)
{
    if (side <= 1)
        return side;
    int e = 0;
    while ((side >> (e + 1)) != 0)
        ++e;
    return (side >> (e - 1)) & 1 ? 1 << (e + 1) : 1 << e;
}
}  // namespace

bool ImageData::readImageFile(const char* path, bool rgbOrder, int mipMode)
{
    clear();
    const FileKind kind = kindOf(path);
    const bool reserve = mipMode > 0;
    bool ok = false;
    switch (kind) {
    case FILE_DDS: ok = readDDS(path, rgbOrder, reserve); break;
    case FILE_JPEG: ok = readJPEG(path, rgbOrder, reserve); break;
    case FILE_PNG: ok = readPNG(path, rgbOrder, reserve); break;
    case FILE_TGA: ok = readTGA(path, rgbOrder, reserve); break;
    case FILE_BMP: ok = readBMP(path, rgbOrder, reserve); break;
    case FILE_PCX: ok = readPCX(path, rgbOrder, reserve); break;
    case FILE_UNKNOWN: break;
    }
    if (!ok) {
        clear();
        return false;
    }
    if (mipMode <= 0) {
        levelCount = 1;
        return true;
    }
    const int roundedWidth = roundToPowerOfTwo(width);
    const int roundedHeight = roundToPowerOfTwo(height);
    bool resampled = false;
    if (roundedWidth != width || roundedHeight != height)
        resampled = resample(roundedWidth, roundedHeight, FILTER_BILINEAR);
    // Every reader but the DDS one reserved room for the chain of the size it read; a DDS
    // file says itself how many levels it holds.
    if (!resampled && kind != FILE_DDS)
        levelCount = getFullChainCount(width, height);
    if (mipMode >= 2)
        buildMipChain();
    return true;
}

bool readImageFileInfo(const char* path, ImageFileInfo* info)
{
    *info = ImageFileInfo();  // what a refused file leaves: the readers fill it only on success
    switch (kindOf(path)) {
    case FILE_DDS: return readDDSInfo(path, info);
    case FILE_JPEG: return readJPEGInfo(path, info);
    case FILE_PNG: return readPNGInfo(path, info);
    case FILE_TGA: return readTGAInfo(path, info);
    case FILE_BMP: return readBMPInfo(path, info);
    case FILE_PCX: return readPCXInfo(path, info);
    case FILE_UNKNOWN: break;
    }
    return false;
}

// The same steps as readImageFile takes after its reader, on sizes alone.
ImageFileInfo ImageFileInfo::afterLoading(int mipMode) const
{
    ImageFileInfo loaded = *this;
    if (mipMode <= 0) {
        loaded.levelCount = 1;
        return loaded;
    }
    const int roundedWidth = roundToPowerOfTwo(width);
    const int roundedHeight = roundToPowerOfTwo(height);
    // Resampling (8-bit formats only) leaves level 0; the chain is built in mipMode 2.
    if ((roundedWidth != width || roundedHeight != height) && isEightBitFormat(format)) {
        loaded.width = roundedWidth;
        loaded.height = roundedHeight;
        loaded.levelCount = mipMode >= 2 ? ImageData::getFullChainCount(roundedWidth, roundedHeight) : 1;
        return loaded;
    }
    // Block-compressed levels come only from the file.
    if (!fileHoldsLevels || (mipMode >= 2 && !isBlockFormat(format)))
        loaded.levelCount = ImageData::getFullChainCount(width, height);
    return loaded;
}

size_t ImageFileInfo::bytes() const
{
    ImageData sizer;
    sizer.width = width;
    sizer.height = height;
    sizer.format = format;
    return sizer.getSize(0, levelCount);
}

bool isWritableFormat(const char* path, int format)
{
    switch (kindOf(path)) {
    case FILE_DDS: return format == PIXEL_RGB8 || format == PIXEL_RGBA8;
    case FILE_JPEG: return format == PIXEL_I8 || format == PIXEL_RGB8;
    case FILE_PNG:
    case FILE_TGA:
    case FILE_BMP:
    case FILE_PCX: return isEightBitFormat(format);
    case FILE_UNKNOWN: break;
    }
    return false;
}

bool ImageData::writeImageFile(const char* path, bool rgbOrder, int quality) const
{
    switch (kindOf(path)) {
    case FILE_DDS: return writeDDS(path, rgbOrder);
    case FILE_JPEG: return writeJPEG(path, rgbOrder, quality);
    case FILE_PNG: return writePNG(path, rgbOrder);
    case FILE_TGA: return writeTGA(path, rgbOrder);
    case FILE_BMP: return writeBMP(path, rgbOrder);
    case FILE_PCX: return writePCX(path, rgbOrder);
    case FILE_UNKNOWN: break;
    }
    return false;
}
