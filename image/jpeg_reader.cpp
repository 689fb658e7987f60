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

// Huffman coding spends at least a bit on every block's DC difference and, in a sequential
// file, another on its end of block (or last coefficient). A file too small for its blocks
// is refused before libjpeg allocates for the picture (a header alone could otherwise claim
// up to a gigabyte). Arithmetic coding has no such floor.
bool fileCanHoldBlocks(const jpeg_decompress_struct& info, size_t fileSize)
{
    if (info.arith_code)
        return true;
    unsigned long long blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += static_cast<unsigned long long>(info.comp_info[c].width_in_blocks) *
                  info.comp_info[c].height_in_blocks;
    const unsigned long long bitsPerBlock = info.progressive_mode ? 1 : 2;
    return blocks * bitsPerBlock <= static_cast<unsigned long long>(fileSize) * 8;
}

// A progressive file may leave out the scans of a component's DC coefficients, and libjpeg
// then makes up its pixels without a warning: such a file is refused like a damaged one.
// Asked once the scans are read (by jpeg_start_decompress) and before the library's image
// memory, which holds coef_bits, is released.
bool everyComponentHadItsDC(const jpeg_decompress_struct& info)
{
    if (!info.progressive_mode || !info.coef_bits)
        return true;
    for (int c = 0; c < info.num_components; ++c)
        if (info.coef_bits[c][0] < 0)
            return false;
    return true;
}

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
        d.info.image_height > static_cast<JDIMENSION>(MAX_IMAGE_SIDE) || !fileCanHoldBlocks(d.info, size))
        return false;
    jpeg_start_decompress(&d.info);  // reads every scan of a progressive file
    if (!everyComponentHadItsDC(d.info))
        return false;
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
}  // namespace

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
