// readPNG: any PNG through libpng, brought to 8-bit grey, RGB or RGBA: 16-bit samples
// stripped, palettes and low bit depths expanded, tRNS made alpha, composited onto a bKGD
// colour, gamma-corrected for a 2.2 screen; grey with alpha becomes RGBA.
#include <csetjmp>

#include <memory>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"
#include "image/png_error.h"

using namespace imageio;

namespace {
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (source->size - source->pos < count)
        png_error(png, "file ends early");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

// What the decoding leaves behind, kept outside the function that may be left by longjmp.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
    int width = 0;
    int height = 0;
    int format = PIXEL_NONE;
};

void requestTransformations(png_structp png, png_infop info, bool rgbOrder)
{
    const int depth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (depth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    png_color_16p background = nullptr;
    const bool hasBackground = png_get_bKGD(png, info, &background) != 0;
    if (hasBackground)
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    // Grey with alpha has no pixel format of its own: it is spread to RGBA.
    const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    if (grey && alpha && !hasBackground)
        png_set_gray_to_rgb(png);
    if (!rgbOrder)
        png_set_bgr(png);
    png_set_interlace_handling(png);
}

// Deflate codes at most 258 bytes in 2 bits, so no stream inflates more than 1032 times
// its size. A file too small to hold its picture's pixels even so is refused before the
// picture is allocated (a header alone could otherwise claim up to a gigabyte).
const unsigned long long MAX_DEFLATE_RATIO = 1032;

bool fileCanHoldPicture(png_structp png, png_infop info, size_t fileSize)
{
    const unsigned long long bits = static_cast<unsigned long long>(png_get_image_width(png, info)) *
                                    png_get_image_height(png, info) * png_get_bit_depth(png, info) *
                                    png_get_channels(png, info);
    return bits / 8 <= fileSize * MAX_DEFLATE_RATIO + 1024;
}

// Holds no objects with destructors: a libpng error leaves it through longjmp.
bool decode(PngDecode& d, MemorySource& source, bool rgbOrder, bool reserveChain)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_set_read_fn(d.png, &source, readFromMemory);
    png_set_sig_bytes(d.png, 8);
    png_set_user_limits(d.png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
    // Chunks of text, times and other facts that no picture needs are skipped unread:
    // libpng would otherwise allocate and clear whatever size such a chunk claims (up to
    // 2 GiB) before finding that the file does not hold it.
    static const png_byte UNUSED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0sPLT\0hIST\0pHYs\0oFFs\0pCAL\0sCAL\0tIME\0eXIf";
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, UNUSED_CHUNKS, sizeof UNUSED_CHUNKS / 5);
    png_read_info(d.png, d.info);
    if (!fileCanHoldPicture(d.png, d.info, source.size))
        return false;
    requestTransformations(d.png, d.info, rgbOrder);
    png_read_update_info(d.png, d.info);

    const int channels = png_get_channels(d.png, d.info);
    const long long w = png_get_image_width(d.png, d.info);
    const long long h = png_get_image_height(d.png, d.info);
    d.format = channels == 1 ? PIXEL_I8 : channels == 3 ? PIXEL_RGB8 : channels == 4 ? PIXEL_RGBA8 : 0;
    if (!d.format || png_get_bit_depth(d.png, d.info) != 8 || !isAcceptableSize(w, h, d.format) ||
        png_get_rowbytes(d.png, d.info) != static_cast<size_t>(w) * channels)
        return false;
    d.width = static_cast<int>(w);
    d.height = static_cast<int>(h);
    d.pixels = allocatePixels(d.width, d.height, d.format, reserveChain);
    d.rows = new (std::nothrow) png_bytep[d.height];
    if (!d.pixels || !d.rows)
        return false;
    for (int y = 0; y < d.height; ++y)
        d.rows[y] = d.pixels + static_cast<size_t>(y) * d.width * channels;
    png_read_image(d.png, d.rows);
    png_read_end(d.png, nullptr);
    return true;
}
}  // namespace

bool ImageData::readPNG(const char* path, bool rgbOrder, bool reserveChain)
{
    clear();
    ByteSource in;
    std::unique_ptr<uint8_t[]> storage;
    const uint8_t* bytes = in.open(path) ? in.take(in.size(), storage) : nullptr;
    return bytes && decodePNG(bytes, in.size(), rgbOrder, reserveChain);
}

bool ImageData::decodePNG(const uint8_t* data, size_t size, bool rgbOrder, bool reserveChain)
{
    clear();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    MemorySource source{data, size, 8};
    PngDecode d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!d.png)
        return false;
    d.info = png_create_info_struct(d.png);
    const bool ok = d.info && decode(d, source, rgbOrder, reserveChain);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    delete[] d.rows;
    if (!ok) {
        delete[] d.pixels;
        return false;
    }
    setPixels(d.pixels, d.width, d.height, d.format, true, false);
    return true;
}
