// writePNG: level 0 as an 8-bit grey, RGB or RGBA PNG through libpng. A libpng error
// jumps back here, the structures are released and the file is abandoned (an older file of
// that name stays).
#include <csetjmp>

#include "image/image_data.h"
#include "image/image_io.h"
#include "image/png_error.h"

using namespace imageio;

namespace {
// Runs the library calls; holds no objects with destructors, since an error leaves it
// through longjmp.
bool writeRows(png_structp png, png_infop info, FILE* file, const ImageData& image, bool rgbOrder)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    const int colourType = image.format == PIXEL_I8     ? PNG_COLOR_TYPE_GRAY
                           : image.format == PIXEL_RGB8 ? PNG_COLOR_TYPE_RGB
                                                        : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!rgbOrder && image.format != PIXEL_I8)
        png_set_bgr(png);
    const size_t rowBytes = static_cast<size_t>(image.width) * getChannelCount(image.format);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels + rowBytes * y);
    png_write_end(png, info);
    return true;
}
}  // namespace

bool ImageData::writePNG(const char* path, bool rgbOrder) const
{
    if ((format != PIXEL_I8 && format != PIXEL_RGB8 && format != PIXEL_RGBA8) || !pixels || width < 1 || height < 1 ||
        levelCount < 1)
        return false;
    AtomicFile out(path);
    FILE* stream = out.stream();
    if (!stream)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && writeRows(png, info, stream, *this, rgbOrder);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok && out.commit();
}
