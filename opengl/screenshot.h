// Screenshots: the first free name ScreenShot00.png … ScreenShot99.png in a folder, and the
// finished frame read from the frame buffer, upright and packed, written as an image file.
#pragma once

#include <string>

#include "opengl/gl_entry_points.h"

// The path of the first number whose file does not exist; empty when all 100 exist.
std::string findFreeScreenshotName(const std::string& folder);

// Reads width × height pixels from the bottom-left corner of the current read buffer and
// writes them top row first with writeImageFile (the extension picks the format). False
// when the size is not positive or the file cannot be written; errno then says why where
// the system gave a reason.
bool saveFramebufferImage(const GLEntryPoints& gl, int width, int height, const char* path);
