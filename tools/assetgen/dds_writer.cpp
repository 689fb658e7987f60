// DDS layout: the 128-byte header as a writer fills it in (testing/dds_file.h), with the
// linear size of level 0, then the compressed levels from the largest down to 1 x 1.
#include "tools/assetgen/dds_writer.h"

#include <squish.h>

#include <algorithm>

#include "framework/little_endian.h"
#include "testing/dds_file.h"
#include "testing/whole_file.h"

namespace {

std::vector<uint8_t> halve(const std::vector<uint8_t>& rgba, int w, int h)
{
    int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    std::vector<uint8_t> out(size_t(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < 4; ++c) {
                // The clamp matters only for a side of 1: both samples then fall on the same
                // texel, which counts twice and leaves the average right.
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                int sum = rgba[(size_t(y0) * w + x0) * 4 + c] + rgba[(size_t(y0) * w + x1) * 4 + c] +
                          rgba[(size_t(y1) * w + x0) * 4 + c] + rgba[(size_t(y1) * w + x1) * 4 + c];
                // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43 and give 45 / 4 = 11. Four
                // times 255 still gives 255.
                out[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

}  // namespace

std::vector<uint8_t> encodeDxt1Dds(const RgbImage& image)
{
    int w = image.width, h = image.height;
    // A power of two shares no bit with its predecessor: 64 & 63 is 0, but 96 & 95 is 64.
    if (w <= 0 || w != h || (w & (w - 1)) != 0 || w > 4096)
        return {};
    // Counts down to the 1 x 1 level: a side of 256 gives 9 levels.
    int levels = 1;
    while ((w >> (levels - 1)) > 1)
        ++levels;

    std::vector<uint8_t> out = fixtures::ddsHeader(uint32_t(w), uint32_t(h), uint32_t(levels), "DXT1", 0, true);
    littleendian::putLE32(&out[20], uint32_t(squish::GetStorageRequirements(w, h, squish::kDxt1)));

    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        rgba[i * 4] = image.rgb[i * 3];
        rgba[i * 4 + 1] = image.rgb[i * 3 + 1];
        rgba[i * 4 + 2] = image.rgb[i * 3 + 2];
        // Opaque alpha keeps squish from using DXT1's transparent texels.
        rgba[i * 4 + 3] = 255;
    }
    // The level is seen mostly through the red channel: weigh it in the block fit.
    float metric[3] = {0.5f, 0.38f, 0.12f};
    int lw = w, lh = h;
    for (int level = 0; level < levels; ++level) {
        // The offset is taken before the resize and out.data() after it, since growing may move
        // the buffer.
        size_t at = out.size();
        out.resize(at + size_t(squish::GetStorageRequirements(lw, lh, squish::kDxt1)));
        squish::CompressImage(rgba.data(), lw, lh, out.data() + at, squish::kDxt1 | squish::kColourClusterFit, metric);
        if (level + 1 < levels) {
            // Each level is averaged from the uncompressed one above, so block errors do not add
            // up. The old sizes are needed here, before they are halved.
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
    // A refused picture stops here, before any file is created.
    return !bytes.empty() && fixtures::writeFile(path, bytes);
}
