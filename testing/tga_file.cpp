// TGA headers and the run-length coder (see tga_file.h).
#include "testing/tga_file.h"

#include <cstring>

#include "framework/little_endian.h"

namespace fixtures {

namespace {

// A TGA stream is made in two ways here, both starting from headerBytes: tgaFile adds the caller's
// bytes unchecked, while tgaRunLengthFile derives the header from the picture, reorders each row
// in a scratch buffer and passes it to appendRunLengthPackets. The packet coder knows nothing of
// headers or rows and only appends to out, so its caller decides by its calls which pixels may
// share a packet.
std::vector<uint8_t> headerBytes(const TgaHeader& h)
{
    // Bytes 8 to 11, the image origin, are not written below and stay zero.
    std::vector<uint8_t> b(18, 0);
    b[0] = static_cast<uint8_t>(h.idLength);
    b[1] = static_cast<uint8_t>(h.mapType);
    b[2] = static_cast<uint8_t>(h.type);
    littleendian::putLE16(&b[3], static_cast<uint32_t>(h.mapFirst));
    littleendian::putLE16(&b[5], static_cast<uint32_t>(h.mapLength));
    b[7] = static_cast<uint8_t>(h.mapBits);
    littleendian::putLE16(&b[12], static_cast<uint32_t>(h.width));
    littleendian::putLE16(&b[14], static_cast<uint32_t>(h.height));
    b[16] = static_cast<uint8_t>(h.depth);
    b[17] = static_cast<uint8_t>(h.descriptor);
    return b;
}

}  // namespace

std::vector<uint8_t> tgaFile(const TgaHeader& header, const std::vector<uint8_t>& rest)
{
    std::vector<uint8_t> b = headerBytes(header);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

void appendRunLengthPackets(std::vector<uint8_t>& out, const uint8_t* stored, size_t count, int bytesPerPixel)
{
    const auto same = [&](size_t a, size_t b) {
        return std::memcmp(stored + a * bytesPerPixel, stored + b * bytesPerPixel, bytesPerPixel) == 0;
    };
    const auto append = [&](size_t first, size_t n) {
        out.insert(out.end(), stored + first * bytesPerPixel, stored + (first + n) * bytesPerPixel);
    };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        // A packet keeps its length less one in seven bits, hence the limit of 128. The bound on
        // count comes first so that same never reads past the last pixel.
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            // The top bit marks a run: five equal pixels give 0x84 and then the pixel once.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            append(i, 1);
            i += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet stops before a pixel that equals its successor, leaving that pair to the
        // next run. For A B C C, raw grows to 2 and stops at the first C; the last pixel of all
        // has no successor and is taken in.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        append(i, raw);
        i += raw;
    }
}

std::vector<uint8_t> tgaRunLengthFile(int width, int height, int channels, const uint8_t* pixels)
{
    TgaHeader header;
    header.type = 10;
    header.width = width;
    header.height = height;
    header.depth = channels * 8;
    header.descriptor = channels == 4 ? 8 : 0;  // alpha bits, bottom row first
    std::vector<uint8_t> out = headerBytes(header);
    const size_t pixelBytes = static_cast<size_t>(width) * height * channels;
    // Room for typical packet headers only; very narrow pictures may need more, and the vector
    // then grows.
    out.reserve(out.size() + pixelBytes + pixelBytes / 64);
    // Each row as the file stores it (blue, green, red[, alpha]), then coded on its own.
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * width * channels;
        for (int x = 0; x < width; ++x, in += channels) {
            uint8_t* s = &row[static_cast<size_t>(x) * channels];
            s[0] = in[2];
            s[1] = in[1];
            s[2] = in[0];
            if (channels == 4)
                s[3] = in[3];
        }
        appendRunLengthPackets(out, row.data(), static_cast<size_t>(width), channels);
    }
    return out;
}

}  // namespace fixtures
