// readImageFile and writeImageFile: the file type follows the extension, through one table
// of the types with their readers and writers; after reading, the sides are rounded to
// powers of two and the mip chain is prepared or built. Each reader's own doors (a file,
// bytes in memory) are here too.
#include "image/image_data.h"
#include "image/image_io.h"

#include <cstring>

using namespace imageio;

namespace {

// One row per file type: the extensions that name it, its reader, its writer and the pixel
// formats the writer takes.
struct ImageFileType {
    const char* extensions[2];  // lower case with the dot; the second may be null
    SourceReader read;
    bool (*write)(const ImageData& image, const char* path, bool rgbOrder, int quality);
    bool (*writes)(int format);
    // The file says itself how many mip levels it holds (a DDS file); every other reader
    // leaves room for the chain of the size it read.
    bool holdsLevels;
};

const ImageFileType FILE_TYPES[] = {
    {{".dds", nullptr},
     readDDSFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int) { return image.writeDDS(path, rgbOrder); },
     [](int format) { return format == PIXEL_RGB8 || format == PIXEL_RGBA8; },
     true},
    {{".jpg", ".jpeg"},
     readJPEGFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int quality) {
         return image.writeJPEG(path, rgbOrder, quality);
     },
     [](int format) { return format == PIXEL_I8 || format == PIXEL_RGB8; },
     false},
    {{".png", nullptr},
     readPNGFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int) { return image.writePNG(path, rgbOrder); },
     isEightBitFormat,
     false},
    {{".tga", nullptr},
     readTGAFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int) { return image.writeTGA(path, rgbOrder); },
     isEightBitFormat,
     false},
    {{".bmp", nullptr},
     readBMPFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int) { return image.writeBMP(path, rgbOrder); },
     isEightBitFormat,
     false},
    {{".pcx", nullptr},
     readPCXFrom,
     [](const ImageData& image, const char* path, bool rgbOrder, int) { return image.writePCX(path, rgbOrder); },
     isEightBitFormat,
     false},
};

// The type the path's extension names, in any case; null for any other.
const ImageFileType* typeOf(const char* path)
{
    char ext[8];
    getExtension(path, ext, sizeof ext);
    for (const ImageFileType& type : FILE_TYPES)
        for (const char* extension : type.extensions)
            if (extension && !std::strcmp(ext, extension))
                return &type;
    return nullptr;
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
    const ImageFileType* type = typeOf(path);
    if (!type || !readFileWith(type->read, *this, path, rgbOrder, mipMode > 0)) {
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
    if (!resampled && !type->holdsLevels)
        levelCount = getFullChainCount(width, height);
    if (mipMode >= 2)
        buildMipChain();
    return true;
}

bool readImageFileInfo(const char* path, ImageFileInfo* info)
{
    *info = ImageFileInfo();  // what a refused file leaves: the readers fill it only on success
    const ImageFileType* type = typeOf(path);
    return type && describeFileWith(type->read, path, info);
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
    const ImageFileType* type = typeOf(path);
    return type && type->writes(format);
}

bool ImageData::writeImageFile(const char* path, bool rgbOrder, int quality) const
{
    const ImageFileType* type = typeOf(path);
    return type && type->write(*this, path, rgbOrder, quality);
}

// --- each reader on a file and on bytes in memory ---

bool ImageData::readDDS(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readDDSFrom, *this, path, rgbOrder, reserveChain);
}
bool ImageData::readJPEG(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readJPEGFrom, *this, path, rgbOrder, reserveChain);
}
bool ImageData::readPNG(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readPNGFrom, *this, path, rgbOrder, reserveChain);
}
bool ImageData::readTGA(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readTGAFrom, *this, path, rgbOrder, reserveChain);
}
bool ImageData::readBMP(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readBMPFrom, *this, path, rgbOrder, reserveChain);
}
bool ImageData::readPCX(const char* path, bool rgbOrder, bool reserveChain)
{
    return readFileWith(readPCXFrom, *this, path, rgbOrder, reserveChain);
}

bool ImageData::decodeDDS(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readDDSFrom, *this, data, size, rgbOrder, reserveChain);
}
bool ImageData::decodeJPEG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readJPEGFrom, *this, data, size, rgbOrder, reserveChain);
}
bool ImageData::decodePNG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readPNGFrom, *this, data, size, rgbOrder, reserveChain);
}
bool ImageData::decodeTGA(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readTGAFrom, *this, data, size, rgbOrder, reserveChain);
}
bool ImageData::decodeBMP(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readBMPFrom, *this, data, size, rgbOrder, reserveChain);
}
bool ImageData::decodePCX(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    return decodeBytesWith(readPCXFrom, *this, data, size, rgbOrder, reserveChain);
}
