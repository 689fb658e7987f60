// Channel and byte counts of the pixel-format codes (see pixel_format.h).
#include "image/pixel_format.h"

namespace {
// Indexed by format code 0-10.
const int CHANNELS[] = {0, 1, 3, 4, 1, 3, 4, 3, 3, 4, 4};
// A real format has a non-zero size either here or in BLOCK_BYTES, not in both; callers use the 0
// to tell packed pixels from blocks.
const int PIXEL_BYTES[] = {0, 1, 3, 4, 4, 12, 16, 2, 0, 0, 0};
const int BLOCK_BYTES[] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 16};

const char* const NAMES[] = {"PIXEL_NONE",    "PIXEL_I8",     "PIXEL_RGB8", "PIXEL_RGBA8", "PIXEL_I32F", "PIXEL_RGB32F",
                             "PIXEL_RGBA32F", "PIXEL_RGB565", "PIXEL_DXT1", "PIXEL_DXT3",  "PIXEL_DXT5"};

// Guards every table lookup below, negative codes included. A format added after PIXEL_DXT5 needs
// this bound moved and an entry in all four tables.
bool isKnown(int format) { return format >= PIXEL_NONE && format <= PIXEL_DXT5; }
}  // namespace

int getChannelCount(int format) { return isKnown(format) ? CHANNELS[format] : 0; }
int getBytesPerPixel(int format) { return isKnown(format) ? PIXEL_BYTES[format] : 0; }
int getBytesPerBlock(int format) { return isKnown(format) ? BLOCK_BYTES[format] : 0; }
const char* getPixelFormatName(int format) { return isKnown(format) ? NAMES[format] : "unknown"; }
