// PNG files through libpng, and hand-made chunks (see png_file.h).
#include "testing/png_file.h"

#include <csetjmp>

namespace fixtures {

namespace {

// Encodes pictures in memory through libpng and builds single chunks by hand. pngFile creates
// libpng's structures, encode sets the header data and writes the rows, and appendBytes collects
// the output in the vector registered as the I/O pointer. A libpng error jumps back into encode,
// which returns false, and pngFile then drops the partial output.
void appendBytes(png_structp png, png_bytep data, png_size_t n)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void flushNothing(png_structp) {}

bool encode(png_structp png, png_infop info, const PngPicture& s, std::vector<uint8_t>& out)
{
    // Set before the other libpng calls here, since an error in them needs a valid place to jump
    // to.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_check_for_invalid_index(png, 0);  // pictures may hold indices past their palette
    if (s.compressionLevel >= 0)
        png_set_compression_level(png, s.compressionLevel);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    // An incomplete last triple is ignored, and the array's size caps the count: 770 bytes give
    // 256 entries.
    const size_t entries = s.palette.size() / 3 < 256 ? s.palette.size() / 3 : 256;
    for (size_t i = 0; i < entries; ++i)
        colours[i] = {s.palette[3 * i], s.palette[3 * i + 1], s.palette[3 * i + 2]};
    if (entries > 0)
        png_set_PLTE(png, info, colours, static_cast<int>(entries));
    if (!s.transparency.empty()) {
        // Grey and RGB pictures have one transparent colour, passed here with values up to 255;
        // palette pictures use the bytes as alphas.
        png_color_16 colour{};
        if (s.colourType == PNG_COLOR_TYPE_GRAY)
            colour.gray = static_cast<png_uint_16>(s.transparency[0]);
        if (s.colourType == PNG_COLOR_TYPE_RGB && s.transparency.size() >= 3)
            colour = {0, s.transparency[0], s.transparency[1], s.transparency[2], 0};
        png_set_tRNS(png, info, s.transparency.data(), static_cast<int>(s.transparency.size()), &colour);
    }
    if (s.hasBackground)
        png_set_bKGD(png, info, &s.background);
    if (s.gamma > 0)
        png_set_gAMA(png, info, s.gamma);
    // Writes the chunks that precede the pixels, so the palette, transparency, background and
    // gamma must be set by now.
    png_write_info(png, info);
    // Every pass takes the whole rows; libpng picks each pass's pixels from them.
    const int passes = png_set_interlace_handling(png);
    // Taken from the samples, not from width and depth: 12 bytes in 2 rows give 6. It must cover a
    // full packed row, as libpng reads that much from each pointer.
    const size_t rowBytes = s.height > 0 ? s.samples.size() / s.height : 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < s.height; ++y)
            png_write_row(png, s.samples.data() + rowBytes * y);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<uint8_t> pngFile(const PngPicture& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && encode(png, info, picture, out);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok ? out : std::vector<uint8_t>();
}

uint32_t pngCrc(const uint8_t* data, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> c;
    appendBE32(c, static_cast<uint32_t>(data.size()));
    // type must point to at least four characters; a terminator is not copied.
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    // The checksum skips the four length bytes, while the length counts the data alone. A chunk
    // without data is therefore 12 bytes long.
    appendBE32(c, pngCrc(c.data() + 4, data.size() + 4));
    return c;
}

}  // namespace fixtures
