// Pixel-format codes of the 2D image container and the sizes that follow from them.
// The numeric order matters: 1-3 are 8-bit, 4-6 float, 7 packed 5-6-5, 8-10 S3TC blocks.
#pragma once

enum PixelFormat {
    PIXEL_NONE = 0,
    PIXEL_I8,       // 1 byte per pixel
    PIXEL_RGB8,     // 3 bytes per pixel (red or blue first, see rgbOrder)
    PIXEL_RGBA8,    // 4 bytes per pixel
    PIXEL_I32F,     // one float per pixel
    PIXEL_RGB32F,   // three floats per pixel
    PIXEL_RGBA32F,  // four floats per pixel
    PIXEL_RGB565,   // little-endian word: red bits 15-11, green 10-5, blue 4-0
    PIXEL_DXT1,     // 8 bytes per 4x4 block
    PIXEL_DXT3,     // 16 bytes per 4x4 block
    PIXEL_DXT5,     // 16 bytes per 4x4 block
};

// A 5-6-5 word's 5 or 6 bits widened to eight by repeating their top bits, so 0 stays 0 and all
// ones become 255 (the S3TC blocks' colours are 5-6-5 words too).
inline unsigned widenFiveBits(unsigned v) { return (v << 3) | (v >> 2); }
inline unsigned widenSixBits(unsigned v) { return (v << 2) | (v >> 4); }

// Colour channels of a format (0 for PIXEL_NONE and unknown values).
int getChannelCount(int format);

// The code's name, "PIXEL_RGB8" and so on ("unknown" for other values).
const char* getPixelFormatName(int format);

// Bytes per pixel of the formats 1-7, 0 for every other value.
int getBytesPerPixel(int format);

// Bytes per 4x4 block of the formats 8-10, 0 for every other value.
int getBytesPerBlock(int format);

inline bool isEightBitFormat(int format) { return format >= PIXEL_I8 && format <= PIXEL_RGBA8; }
inline bool isFloatFormat(int format) { return format >= PIXEL_I32F && format <= PIXEL_RGBA32F; }
inline bool isBlockFormat(int format) { return format >= PIXEL_DXT1 && format <= PIXEL_DXT5; }
