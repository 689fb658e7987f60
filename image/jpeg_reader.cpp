// readJPEG: baseline and progressive JPEG through libjpeg, one scanline at a time, as grey,
// RGB or four-component pixels. A corrupt file or one cut short is rejected.
#include <memory>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"
#include "image/jpeg_error.h"

using namespace imageio;

namespace {
// What the decoding leaves behind, kept outside the function that may be left by longjmp.
struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int format = PIXEL_NONE;
};

// Holds no objects with destructors: a libjpeg error leaves it through longjmp.
bool decode(JpegDecode& d, const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.info, TRUE);
    // Refuse oversized pictures before the library allocates for them.
    if (d.info.image_width > static_cast<JDIMENSION>(MAX_IMAGE_SIDE) ||
        d.info.image_height > static_cast<JDIMENSION>(MAX_IMAGE_SIDE))
        return false;
    jpeg_start_decompress(&d.info);
    const int components = d.info.output_components;
    d.format = components == 1 ? PIXEL_I8 : components == 3 ? PIXEL_RGB8 : components == 4 ? PIXEL_RGBA8 : 0;
    if (!d.format || !isAcceptableSize(d.info.output_width, d.info.output_height, d.format))
        return false;
    d.width = static_cast<int>(d.info.output_width);
    d.height = static_cast<int>(d.info.output_height);
    d.pixels = allocatePixels(d.width, d.height, d.format, reserveChain);
    if (!d.pixels)
        return false;
    const size_t rowBytes = static_cast<size_t>(d.width) * components;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = d.pixels + rowBytes * d.info.output_scanline;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
        if (components >= 3 && !rgbOrder)
            swapRedBlue(row, static_cast<size_t>(d.width), components);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}
} // namespace

bool ImageData::readJPEG(const char* path, bool rgbOrder, bool reserveChain)
{
    clear();
    ByteSource in;
    std::unique_ptr<uint8_t[]> storage;
    const uint8_t* bytes = in.open(path) ? in.take(in.size(), storage) : nullptr;
    return bytes && decodeJPEG(bytes, in.size(), rgbOrder, reserveChain);
}

bool ImageData::decodeJPEG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    clear();
    if (!data || size == 0)
        return false;
    JpegDecode d;
    d.info.err = installJpegErrorManager(d.errors);
    const bool ok = decode(d, data, size, rgbOrder, reserveChain);
    jpeg_destroy_decompress(&d.info);
    if (!ok) {
        delete[] d.pixels;
        return false;
    }
    setPixels(d.pixels, d.width, d.height, d.format, true, false);
    return true;
}
