// readFramebufferRGB: one glReadPixels with a pack alignment of 1, so that rows of any width
// follow each other without padding, then the rows swapped in place into top-down order.
#include "opengl/frame_readback.h"

#include <algorithm>
#include <cstddef>

#include "image/image_data.h"

bool isReadableFrameSize(int width, int height)
{
    return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE;
}

bool readFramebufferRGB(const GLEntryPoints& gl, int width, int height, uint8_t* rgb)
{
    if (!isReadableFrameSize(width, height) || !rgb)
        return false;
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = rgb + static_cast<size_t>(top) * rowBytes;
        std::swap_ranges(upper, upper + rowBytes, rgb + static_cast<size_t>(bottom) * rowBytes);
    }
    return true;
}
