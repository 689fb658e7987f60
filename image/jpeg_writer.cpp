// writeJPEG: level 0 of a grey or RGB image through libjpeg at the given quality. Library
// errors come back here through the error manager of jpeg_error.h; the file is then abandoned
// (an older file of that name stays).
#include <memory>
#include <new>

#include "image/image_data.h"
#include "image/image_io.h"
#include "image/jpeg_error.h"

using namespace imageio;

namespace {
// Runs the library calls; holds no objects with destructors, since an error leaves it
// through longjmp. swapRow (width * 3 bytes) is used for blue-first colour images.
bool compress(jpeg_compress_struct& info, JpegErrorManager& errors, FILE* file, const ImageData& image, bool rgbOrder,
              int quality, uint8_t* swapRow)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    const int components = getChannelCount(image.format);
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    info.input_components = components;
    jpeg_set_defaults(&info);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = components;
    info.data_precision = 8;
    info.input_gamma = 1.0;
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(image.width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = image.pixels + rowBytes * info.next_scanline;
        if (components == 3 && !rgbOrder) {
            copySwapRedBlue(swapRow, row, static_cast<size_t>(image.width), 3);
            row = swapRow;
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}
}  // namespace

bool ImageData::writeJPEG(const char* path, bool rgbOrder, int quality) const
{
    if ((format != PIXEL_I8 && format != PIXEL_RGB8) || !pixels || width < 1 || height < 1 ||
        width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION || levelCount < 1)
        return false;
    std::unique_ptr<uint8_t[]> swapRow(new (std::nothrow) uint8_t[static_cast<size_t>(width) * 3]);
    if (!swapRow)
        return false;
    AtomicFile out(path);
    FILE* stream = out.stream();
    if (!stream)
        return false;
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    info.err = installJpegErrorManager(errors);
    const bool ok = compress(info, errors, stream, *this, rgbOrder, quality, swapRow.get());
    jpeg_destroy_compress(&info);
    return ok && out.commit();
}
