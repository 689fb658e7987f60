// Plumbing shared by the image readers and writers: little-endian fields, the size limits of
// decoded pictures and channel swaps. Files are written whole or not at all through
// AtomicFile (framework/atomic_file.h). Internal to image/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/atomic_file.h"
#include "framework/little_endian.h"
#include "image/image_data.h"

namespace imageio {

using littleendian::getLE16;
using littleendian::getLE32;
using littleendian::putLE16;
using littleendian::putLE32;

// True for 1..MAX_IMAGE_SIDE per side and a level 0 of at most MAX_IMAGE_BYTES.
bool isAcceptableSize(long long width, long long height, int format);

// A pixel buffer for level 0, or for the whole chain when reserveChain is set (the room
// after level 0 is zeroed). Null when the allocation fails.
uint8_t* allocatePixels(int width, int height, int format, bool reserveChain);

// Exchanges bytes 0 and 2 of `count` pixels of `bytesPerPixel` (3 or 4) bytes.
void swapRedBlue(uint8_t* pixels, size_t count, int bytesPerPixel);
// Copies `count` pixels, exchanging bytes 0 and 2 on the way; dst and src must not overlap.
void copySwapRedBlue(uint8_t* dst, const uint8_t* src, size_t count, int bytesPerPixel);

// Turns rows stored bottom row first upside down in place, exchanging bytes 0 and 2 of
// every pixel on the way when swapBytesPerPixel is 3 or 4 (0: no exchange). False when the
// row buffer this needs cannot be had.
bool flipRows(uint8_t* rows, int height, size_t rowBytes, int swapBytesPerPixel);

// Rows read as the file stores them brought into top-down order (turned round unless the
// file stores the top row first), with bytes 0 and 2 of every pixel exchanged when
// swapBytesPerPixel is 3 or 4. False when the row buffer this needs cannot be had.
bool arrangeStoredRows(uint8_t* rows, int height, size_t rowBytes, bool topDown, int swapBytesPerPixel);

class ByteSource;

// A reader's work on its bytes: fills image (which stays untouched on failure), or with info
// set stops after the header checks and describes the file instead.
using SourceReader = bool (*)(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
// A reader's three doors: a file decoded, a file described, bytes in memory decoded. The
// image is emptied first. A file described counts the levels it holds (reserveChain on:
// only a DDS reader's header checks depend on it).
bool readFileWith(SourceReader reader, ImageData& image, const char* path, bool rgbOrder, bool reserveChain);
bool describeFileWith(SourceReader reader, const char* path, ImageFileInfo* info);
bool decodeBytesWith(SourceReader reader, ImageData& image, const uint8_t* data, size_t size, bool rgbOrder,
                     bool reserveChain);

// The readers' work, one per file type (image/<type>_reader.cpp). image_file.cpp's table of
// file types holds them, and ImageData's readDDS … and decodeDDS … run them on a file or on
// bytes.
bool readDDSFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
bool readJPEGFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
bool readPNGFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
bool readTGAFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
bool readBMPFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);
bool readPCXFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info);

// The extension of a path from its last '.', lower-cased into out (empty when none or
// longer than the buffer).
void getExtension(const char* path, char* out, size_t outSize);

}  // namespace imageio
