// Silent libpng error handlers (see png_error.h).
#include "image/png_error.h"

void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void onPngWarning(png_structp, png_const_charp) {}
