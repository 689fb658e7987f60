// Frame-buffer read-back for screenshots, exported frames and the picture checks: the
// scene's pixels from the current read buffer as RGB, top row first, rows packed without
// gaps.
#pragma once

#include <cstdint>

#include "opengl/gl_entry_points.h"

// Whether a frame of this size can be read: both sides positive and no larger than an
// image may be.
bool isReadableFrameSize(int width, int height);

// Reads width × height pixels from the bottom-left corner of the current read buffer (the
// scene's viewport starts there, below the menu bar) into rgb, which holds width × height × 3
// bytes. GL hands the rows out bottom first; rgb gets them top row first. False, and nothing
// read, for a size that is not readable.
bool readFramebufferRGB(const GLEntryPoints& gl, int width, int height, uint8_t* rgb);
