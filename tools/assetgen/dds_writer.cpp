// DDS layout: "DDS ", a 124-byte surface description (size, flags, height, width, linear
// size of level 0, depth, mip count, pixel format with fourCC "DXT1", capabilities), then
// the compressed levels from the largest down to 1 x 1.
#include "tools/assetgen/dds_writer.h"

#include <squish.h>

#include <algorithm>
#include <cstdio>

#include "framework/little_endian.h"
#include "testing/whole_file.h"

namespace {

using littleendian::appendLE16;
using littleendian::appendLE32;

constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PIXELFORMAT = 0x1000,
                   DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;

std::vector<uint8_t> halve(const std::vector<uint8_t>& rgba, int w, int h)
{
    int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    std::vector<uint8_t> out(size_t(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < 4; ++c) {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                int sum = rgba[(size_t(y0) * w + x0) * 4 + c] + rgba[(size_t(y0) * w + x1) * 4 + c] +
                          rgba[(size_t(y1) * w + x0) * 4 + c] + rgba[(size_t(y1) * w + x1) * 4 + c];
                out[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

}  // namespace

std::vector<uint8_t> encodeDxt1Dds(const RgbImage& image)
{
    int w = image.width, h = image.height;
    if (w <= 0 || w != h || (w & (w - 1)) != 0 || w > 4096)
        return {};
    int levels = 1;
    while ((w >> (levels - 1)) > 1)
        ++levels;

    std::vector<uint8_t> out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    appendLE32(out, 124);
    appendLE32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT | DDSD_LINEARSIZE);
    appendLE32(out, uint32_t(h));
    appendLE32(out, uint32_t(w));
    appendLE32(out, uint32_t(squish::GetStorageRequirements(w, h, squish::kDxt1)));
    appendLE32(out, 0);  // depth
    appendLE32(out, uint32_t(levels));
    for (int i = 0; i < 11; ++i)
        appendLE32(out, 0);
    appendLE32(out, 32);  // pixel format size
    appendLE32(out, DDPF_FOURCC);
    out.insert(out.end(), {'D', 'X', 'T', '1'});
    for (int i = 0; i < 5; ++i)
        appendLE32(out, 0);  // bit count and masks
    appendLE32(out, DDSCAPS_COMPLEX | DDSCAPS_TEXTURE | DDSCAPS_MIPMAP);
    for (int i = 0; i < 4; ++i)
        appendLE32(out, 0);  // caps2, caps3, caps4, reserved

    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        rgba[i * 4] = image.rgb[i * 3];
        rgba[i * 4 + 1] = image.rgb[i * 3 + 1];
        rgba[i * 4 + 2] = image.rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    // The level is seen mostly through the red channel: weigh it in the block fit.
    float metric[3] = {0.5f, 0.38f, 0.12f};
    int lw = w, lh = h;
    for (int level = 0; level < levels; ++level) {
        size_t at = out.size();
        out.resize(at + size_t(squish::GetStorageRequirements(lw, lh, squish::kDxt1)));
        squish::CompressImage(rgba.data(), lw, lh, out.data() + at, squish::kDxt1 | squish::kColourClusterFit, metric);
        if (level + 1 < levels) {
            rgba = halve(rgba, lw, lh);
            lw = lw > 1 ? lw / 2 : 1;
            lh = lh > 1 ? lh / 2 : 1;
        }
    }
    return out;
}

bool writeDxt1Dds(const RgbImage& image, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodeDxt1Dds(image);
    return !bytes.empty() && fixtures::writeFile(path, bytes);
}
