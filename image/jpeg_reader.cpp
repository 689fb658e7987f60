// readJPEG: baseline and progressive JPEG through libjpeg, one scanline at a time, as grey
// or RGB pixels; CMYK and YCCK files (Adobe's inverted ones too) are converted to RGB. A
// corrupt file or one cut short is rejected. The file is read as libjpeg asks for it.
#include <new>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"
#include "image/jpeg_error.h"

#include <jerror.h>

using namespace imageio;

namespace {
// libjpeg's input taken from a ByteSource: a file in pieces, bytes in memory at once. The
// end of the data comes as libjpeg's own early-end warning, which counts as damage.
struct SourceManager {
    jpeg_source_mgr base;
    ByteSource* in;
    JOCTET piece[16384];
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info)
{
    SourceManager* source = reinterpret_cast<SourceManager*>(info->src);
    ByteSource& in = *source->in;
    const size_t left = in.remaining();
    const uint8_t* inMemory = left > 0 ? in.view(left) : nullptr;
    if (inMemory) {
        source->base.next_input_byte = inMemory;
        source->base.bytes_in_buffer = left;
        return TRUE;
    }
    const size_t n = left < sizeof source->piece ? left : sizeof source->piece;
    if (n > 0 && in.read(source->piece, n)) {
        source->base.next_input_byte = source->piece;
        source->base.bytes_in_buffer = n;
        return TRUE;
    }
    static const JOCTET END_OF_IMAGE[2] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    source->base.next_input_byte = END_OF_IMAGE;
    source->base.bytes_in_buffer = sizeof END_OF_IMAGE;
    return TRUE;
}

// A skip past the data leaves the source spent, so the next fill reports the early end.
void skipInputData(j_decompress_ptr info, long count)
{
    SourceManager* source = reinterpret_cast<SourceManager*>(info->src);
    if (count <= 0)
        return;
    const size_t n = static_cast<size_t>(count);
    if (n <= source->base.bytes_in_buffer) {
        source->base.next_input_byte += n;
        source->base.bytes_in_buffer -= n;
        return;
    }
    const size_t beyond = n - source->base.bytes_in_buffer;
    source->base.bytes_in_buffer = 0;
    source->in->skip(beyond);
}

void useSource(jpeg_decompress_struct& info, SourceManager& source, ByteSource& in)
{
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInputBuffer;
    source.base.skip_input_data = skipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.in = &in;
    info.src = &source.base;
}

// What the decoding leaves behind, kept outside the function that may be left by longjmp.
struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    SourceManager source;
    uint8_t* pixels = nullptr;
    uint8_t* inkRow = nullptr;  // one row of CMYK samples
    int width = 0;
    int height = 0;
    int format = PIXEL_NONE;
};

// CMYK samples to RGB: each colour is what its ink leaves of white after the black ink.
// Adobe's files (the only kind with the marker) store the inks inverted, 255 = no ink.
void inksToRgb(const uint8_t* inks, uint8_t* out, int width, bool inverted, bool rgbOrder)
{
    const unsigned flip = inverted ? 0 : 255;
    for (int x = 0; x < width; ++x, inks += 4, out += 3) {
        const unsigned white = inks[3] ^ flip;  // what the black ink leaves
        const unsigned r = ((inks[0] ^ flip) * white + 127) / 255;
        const unsigned g = ((inks[1] ^ flip) * white + 127) / 255;
        const unsigned b = ((inks[2] ^ flip) * white + 127) / 255;
        out[0] = static_cast<uint8_t>(rgbOrder ? r : b);
        out[1] = static_cast<uint8_t>(g);
        out[2] = static_cast<uint8_t>(rgbOrder ? b : r);
    }
}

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

// Holds no objects with destructors: a libjpeg error leaves it through longjmp. With info
// it stops once the header gives the result's layout.
bool decode(JpegDecode& d, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_create_decompress(&d.info);
    useSource(d.info, d.source, in);
    jpeg_read_header(&d.info, TRUE);
    if (!fileCanHoldBlocks(d.info, in.size()))
        return false;
    // libjpeg turns YCCK into CMYK; the inks become RGB here.
    const bool inks = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    if (inks)
        d.info.out_color_space = JCS_CMYK;
    jpeg_calc_output_dimensions(&d.info);
    const int components = d.info.output_components;
    d.format = components == 1 ? PIXEL_I8 : components == 3 || (inks && components == 4) ? PIXEL_RGB8 : 0;
    // Oversized pictures are refused before the library allocates for them.
    if (!d.format || !isAcceptableSize(d.info.output_width, d.info.output_height, d.format))
        return false;
    d.width = static_cast<int>(d.info.output_width);
    d.height = static_cast<int>(d.info.output_height);
    if (info) {
        *info = {d.width, d.height, d.format, 1};
        return true;
    }
    jpeg_start_decompress(&d.info);  // reads every scan of a progressive file
    if (!everyComponentHadItsDC(d.info))
        return false;
    d.pixels = allocatePixels(d.width, d.height, d.format, reserveChain);
    d.inkRow = inks ? new (std::nothrow) uint8_t[static_cast<size_t>(d.width) * 4] : nullptr;
    if (!d.pixels || (inks && !d.inkRow))
        return false;
    const bool inverted = d.info.saw_Adobe_marker;
    const size_t rowBytes = static_cast<size_t>(d.width) * getChannelCount(d.format);
    while (d.info.output_scanline < d.info.output_height) {
        uint8_t* out = d.pixels + rowBytes * d.info.output_scanline;
        JSAMPROW row = inks ? d.inkRow : out;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
        if (inks)
            inksToRgb(d.inkRow, out, d.width, inverted, rgbOrder);
        else if (components == 3 && !rgbOrder)
            swapRedBlue(out, static_cast<size_t>(d.width), 3);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}
}  // namespace

// Decodes from in into image, or with info describes the file only.
bool imageio::readJPEGFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    if (in.size() == 0)
        return false;
    JpegDecode d;
    d.info.err = installJpegErrorManager(d.errors);
    const bool ok = decode(d, in, rgbOrder, reserveChain, info);
    jpeg_destroy_decompress(&d.info);
    delete[] d.inkRow;
    if (!ok || info) {
        delete[] d.pixels;
        return ok;
    }
    image.setPixels(d.pixels, d.width, d.height, d.format, true, false);
    return true;
}
