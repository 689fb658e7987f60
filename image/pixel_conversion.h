// Conversion of a picture's pixels to RGB8 or RGBA8, every stored level at once, for writers
// that cannot hold the format it has: grey becomes three equal channels, RGB565 is widened to
// eight bits a channel, S3TC blocks are decompressed, a missing alpha channel is opaque and an
// alpha channel can be left out.
#pragma once

#include "image/image_data.h"

// Whether convertPixelFormat takes pixels of format `from` to format `to`.
bool canConvertPixelFormat(int from, int to);

// Converts image to format (PIXEL_RGB8 or PIXEL_RGBA8); rgbOrder tells the channel order the
// image holds, and keeps. False, the image unchanged, for another format, an empty image or
// when memory runs out; a format the image already has changes nothing.
bool convertPixelFormat(ImageData& image, int format, bool rgbOrder);
