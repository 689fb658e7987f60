// libpng error and warning handlers for our PNG reader and writer: an error jumps back to
// the setjmp of png_jmpbuf (no message), warnings are dropped. Internal to image/.
#pragma once

#include <png.h>

void onPngError(png_structp png, png_const_charp message);
void onPngWarning(png_structp png, png_const_charp message);
