// ImageData: one 2D picture with its mipmap chain in a single buffer, the operations the
// texture loader needs (mipmaps, resampling, S3TC decompression, grey, normal maps, debug
// tints) and the file readers and writers. Pixel buffers are array-allocated (new[]/delete[]).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "image/pixel_format.h"

// Readers reject pictures larger than this per side or whose level 0 exceeds this many bytes.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr size_t MAX_IMAGE_BYTES = size_t(1) << 30;

// Whether writeImageFile can store pixels of this format under this path's extension.
bool isWritableFormat(const char* path, int format);

// What a picture file holds as its header tells it, read without decoding or allocating the
// pixels: level 0's size, the pixel format its reader makes of it and the levels it stores
// (those a DDS file holds in full, else 1).
struct ImageFileInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = PIXEL_NONE;
    int32_t levelCount = 0;
    bool fileHoldsLevels = false;  // a DDS file: its levels are kept, not made by the loader

    // The picture readImageFile makes of the file with this mipMode: sides rounded to
    // powers of two and the chain the loader prepares.
    ImageFileInfo afterLoading(int mipMode) const;
    // Bytes of the stored levels.
    size_t bytes() const;
};

// Fills info from the file's header; false when the file is not one the readers accept by
// its name, its header or its size. The pixels themselves are not checked.
bool readImageFileInfo(const char* path, ImageFileInfo* info);

// Filters of ImageData::resample.
enum ResampleFilter { FILTER_NEAREST = 0, FILTER_BILINEAR = 1, FILTER_CUBIC = 2 };

class ImageData {
public:
    uint8_t* pixels;  // every stored level, level 0 first, rows top row first, no padding
    int32_t width;    // level 0
    int32_t height;
    int32_t levelCount;  // levels stored (1 = no mipmaps)
    int32_t format;      // PixelFormat value
    bool ownsPixels;     // pixels are freed on destruction or replacement

    ImageData();
    ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Frees owned pixels and returns to the new, empty state.
    void clear();

    // Number of levels of a full chain down to 1x1: bits of the larger side.
    static int getFullChainCount(int width, int height);

    // Bytes of `count` levels from `firstLevel` on (count may be INT_MAX: all); format 0
    // means the image's own. Stops after the 1x1 level.
    size_t getSize(int firstLevel, int count, int format = 0) const;
    // Start of a stored level, or null when level is not stored.
    uint8_t* getPixels(int level);
    const uint8_t* getPixels(int level) const;
    int getWidth(int level) const;
    int getHeight(int level) const;

    // Adopts buffer (freeing the old one if owned). With fullChain the buffer must hold the
    // whole chain and levelCount becomes its count, else levelCount is 1.
    void setPixels(uint8_t* buffer, int w, int h, int format, bool owns, bool fullChain);

    // --- operations (false = unsupported input, image unchanged) ---
    bool buildMipChain();
    bool resample(int newWidth, int newHeight, int filter);
    bool decompress();
    bool convertToGrey(bool rgbOrder, bool shrink);
    bool heightToNormalMap(bool rgbOrder);
    bool alphaFromLevel();
    bool tintMipMaps();

    // --- files: the format follows the extension (.dds .jpg .jpeg .png .tga .bmp .pcx) ---
    // mipMode 0: level 0 only; 1: sides rounded to powers of two, room for the chain;
    // 2: as 1 and the chain built. A failed read leaves the image empty.
    bool readImageFile(const char* path, bool rgbOrder, int mipMode);
    bool writeImageFile(const char* path, bool rgbOrder, int quality) const;

    // Readers: reserveChain allocates room for the whole mip chain after level 0.
    bool readDDS(const char* path, bool rgbOrder, bool reserveChain);
    bool readJPEG(const char* path, bool rgbOrder, bool reserveChain);
    bool readPNG(const char* path, bool rgbOrder, bool reserveChain);
    bool readTGA(const char* path, bool rgbOrder, bool reserveChain);
    bool readBMP(const char* path, bool rgbOrder, bool reserveChain);
    bool readPCX(const char* path, bool rgbOrder, bool reserveChain);

    // The same decoders on bytes in memory (the file readers load the whole file first).
    bool decodeDDS(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);
    bool decodeJPEG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);
    bool decodePNG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);
    bool decodeTGA(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);
    bool decodeBMP(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);
    bool decodePCX(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain);

    // Writers: rgbOrder tells which order the image holds; the image is never changed and an
    // unsupported format creates no file.
    bool writeDDS(const char* path, bool rgbOrder) const;
    bool writeJPEG(const char* path, bool rgbOrder, int quality) const;
    bool writePNG(const char* path, bool rgbOrder) const;
    bool writeTGA(const char* path, bool rgbOrder) const;
    bool writeBMP(const char* path, bool rgbOrder) const;
    bool writePCX(const char* path, bool rgbOrder = true) const;

private:
    // Takes a freshly allocated buffer as the image's own, freeing the old one if owned.
    void adoptBuffer(uint8_t* buffer);
};
