// TGA headers and the run-length coder (see tga_file.h).
#include "testing/tga_file.h"

#include <cstring>

#include "framework/little_endian.h"

namespace fixtures {

namespace {

struct Picture {
    int width, height, channels;
    const uint8_t* pixels;

    const uint8_t* at(int x, int y) const { return pixels + (static_cast<size_t>(y) * width + x) * channels; }
    bool same(int x0, int x1, int y) const { return std::memcmp(at(x0, y), at(x1, y), channels) == 0; }
};

// Pixel x of row y as the file stores it: blue, green, red[, alpha].
void appendStored(std::vector<uint8_t>& out, const Picture& p, int x, int y)
{
    const uint8_t* s = p.at(x, y);
    out.push_back(s[2]);
    out.push_back(s[1]);
    out.push_back(s[0]);
    if (p.channels == 4)
        out.push_back(s[3]);
}

void appendRunLengthRow(std::vector<uint8_t>& out, const Picture& p, int y)
{
    int x = 0;
    while (x < p.width) {
        int run = 1;
        while (x + run < p.width && run < 128 && p.same(x, x + run, y))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            appendStored(out, p, x, y);
            x += run;
            continue;
        }
        int raw = 1;
        while (x + raw < p.width && raw < 128 && !(x + raw + 1 < p.width && p.same(x + raw, x + raw + 1, y)))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (int k = 0; k < raw; ++k)
            appendStored(out, p, x + k, y);
        x += raw;
    }
}

std::vector<uint8_t> headerBytes(const TgaHeader& h)
{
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
    out.reserve(out.size() + pixelBytes + pixelBytes / 64);
    const Picture picture{width, height, channels, pixels};
    for (int y = height - 1; y >= 0; --y)
        appendRunLengthRow(out, picture, y);
    return out;
}

}  // namespace fixtures
