// readPNG: any PNG through libpng, brought to 8-bit grey, RGB or RGBA: 16-bit samples
// stripped, palettes and low bit depths expanded, tRNS made alpha, composited onto a bKGD
// colour, gamma-corrected for a 2.2 screen; grey with alpha becomes RGBA. A palette index
// past the palette's end is refused. The file is read as libpng asks for it.
#include <csetjmp>

#include <memory>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"
#include "image/png_error.h"

using namespace imageio;

namespace {
void readFromSource(png_structp png, png_bytep out, png_size_t count)
{
    if (!static_cast<ByteSource*>(png_get_io_ptr(png))->read(out, count))
        png_error(png, "file ends early");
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
    bool shortPalette = false;  // indices may reach past the palette's end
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

int paletteSize(png_structp png, png_infop info)
{
    png_colorp entries = nullptr;
    int count = 0;
    return png_get_PLTE(png, info, &entries, &count) ? count : 0;
}

// Reads the chunks up to the pixels from source (its signature already read); false for a
// file too small for the picture it declares. Called under the caller's setjmp.
bool readHeader(png_structp png, png_infop info, ByteSource& source)
{
    png_set_read_fn(png, &source, readFromSource);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
    // Chunks of text, times and other facts that no picture needs are skipped unread:
    // libpng would otherwise allocate and clear whatever size such a chunk claims (up to
    // 2 GiB) before finding that the file does not hold it.
    static const png_byte UNUSED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0sPLT\0hIST\0pHYs\0oFFs\0pCAL\0sCAL\0tIME\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, UNUSED_CHUNKS, sizeof UNUSED_CHUNKS / 5);
    png_read_info(png, info);
    return fileCanHoldPicture(png, info, source.size());
}

bool paletteIsShort(png_structp png, png_infop info)
{
    return png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
           paletteSize(png, info) < (1 << png_get_bit_depth(png, info));
}

// libpng expands an index past the palette to black without a word (this libpng does not
// count them on reading), while other readers of the format refuse such a file. When the
// palette is shorter than the indices can reach, the file is read once more after decoding
// for its indices alone, a row at a time into *row, and they are checked. Holds no objects
// with destructors (longjmp).
bool indicesWithinPalette(png_structp png, png_infop info, ByteSource& source, uint8_t** row)
{
    if (setjmp(png_jmpbuf(png)) || !readHeader(png, info, source))
        return false;
    const int entries = paletteSize(png, info);
    png_set_packing(png);  // one index a byte
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    *row = new (std::nothrow) uint8_t[png_get_rowbytes(png, info)]();
    if (!*row)
        return false;
    // An interlaced pass fills some places of the row; the others keep indices checked before.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, *row, nullptr);
            for (png_uint_32 x = 0; x < width; ++x)
                if ((*row)[x] >= entries)
                    return false;
        }
    }
    return true;
}

// Reads in again from just after the signature.
bool checkPaletteIndices(ByteSource& in)
{
    if (!in.seek(8))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    uint8_t* row = nullptr;
    const bool ok = info && indicesWithinPalette(png, info, in, &row);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    delete[] row;
    return ok;
}

// Holds no objects with destructors: a libpng error leaves it through longjmp. With info
// it stops once the header and the transformations give the result's layout.
bool decode(PngDecode& d, ByteSource& source, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    if (setjmp(png_jmpbuf(d.png)) || !readHeader(d.png, d.info, source))
        return false;
    d.shortPalette = paletteIsShort(d.png, d.info);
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
    if (info) {
        *info = {d.width, d.height, d.format, 1};
        return true;
    }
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

// Decodes from in into image, or with info describes the file only.
bool imageio::readPNGFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    uint8_t signature[8];
    if (!in.read(signature, sizeof signature) || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    PngDecode d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!d.png)
        return false;
    d.info = png_create_info_struct(d.png);
    bool ok = d.info && decode(d, in, rgbOrder, reserveChain, info);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    delete[] d.rows;
    ok = ok && (info || !d.shortPalette || checkPaletteIndices(in));
    if (!ok || info) {
        delete[] d.pixels;
        return ok;
    }
    image.setPixels(d.pixels, d.width, d.height, d.format, true, false);
    return true;
}
