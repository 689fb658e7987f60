// Colour statistics of a frame read back, for the self-check (see picture_checks.h).
#include "batch/picture_checks.h"

#include <algorithm>
#include <cstdio>

#include "opengl/frame_readback.h"

// Reads a frame into memory and reduces it to averages, fractions and the position of its
// brightest vertical band, on which the checks then decide. A failed or refused read leaves width
// and height at zero, whatever rgb holds, so the pixel loops do nothing and the statistics come
// out as zero. For a beam of light, beamStats measures and isBeamOfLight applies the thresholds.
void Picture::read(int w, int h)
{
    const bool readable = isReadableFrameSize(w, h);
    rgb.resize(readable ? static_cast<size_t>(w) * h * 3 : 0);
    const bool filled = readable && readFramebufferRGB(coreGLEntryPoints(), w, h, rgb.data());
    width = filled ? w : 0;
    height = filled ? h : 0;
}

ColorStats regionStats(const Picture& p, double x0, double y0, double x1, double y1)
{
    ColorStats s;
    // Edges are truncated to whole pixels, and a very thin region still covers one column: at
    // width 640, 0.25 to 0.5 is columns 160 to 319. The loops clip only the far edges, so x0 and
    // y0 must not be negative.
    const int ax = static_cast<int>(x0 * p.width), bx = std::max(ax + 1, static_cast<int>(x1 * p.width));
    const int ay = static_cast<int>(y0 * p.height), by = std::max(ay + 1, static_cast<int>(y1 * p.height));
    double n = 0;
    for (int y = ay; y < by && y < p.height; ++y)
        for (int x = ax; x < bx && x < p.width; ++x) {
            const uint8_t* c = p.pixel(x, y);
            s.red += c[0];
            s.green += c[1];
            s.blue += c[2];
            ++n;
        }
    if (n > 0) {
        s.red /= n;
        s.green /= n;
        s.blue /= n;
    }
    return s;
}

double fireFraction(const Picture& p)
{
    size_t hot = 0;
    const size_t n = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* c = &p.rgb[3 * i];
        // Blue is not tested, so pure white counts as well as yellow.
        if (c[0] >= 230 && c[1] >= 170)
            ++hot;
    }
    return n ? static_cast<double>(hot) / n : 0;
}

namespace {

const int BEAM_STRIPS = 20;
const int BEAM_WIDTH = 3;  // strips
const int BEAM_SIDE = 2;   // strips at least on each side, beyond a gap of one

// 0 for grey, 1 for a pure colour; (200, 150, 100) gives 100 / 200 = 0.5. Black has no ratio and
// counts as 0.
double saturation(const uint8_t* c)
{
    const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    return hi > 0 ? static_cast<double>(hi - lo) / hi : 0;
}

}  // namespace

BeamStats beamStats(const Picture& p)
{
    double luminance[BEAM_STRIPS] = {}, saturated[BEAM_STRIPS] = {};
    size_t counts[BEAM_STRIPS] = {};
    for (int y = p.height / 10; y < p.height - p.height / 10; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Multiplying before dividing spreads the columns evenly and keeps k below 20: at
            // width 640, column 31 is in strip 0, 32 in strip 1 and 639 in strip 19.
            const int k = x * BEAM_STRIPS / p.width;
            const uint8_t* c = p.pixel(x, y);
            luminance[k] += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            saturated[k] += saturation(c);
            ++counts[k];
        }
    // A picture narrower than 20 pixels leaves some strips without a pixel; they stay at zero.
    for (int k = 0; k < BEAM_STRIPS; ++k)
        if (counts[k]) {
            luminance[k] /= counts[k];
            saturated[k] /= counts[k];
        }
    const auto mean = [](const double* v, int from, int to) {
        double sum = 0;
        for (int k = from; k < to; ++k)
            sum += v[k];
        return to > from ? sum / (to - from) : 0;
    };
    // Starts run from 3 to 14. At 3 the left side is strips 0 and 1 with strip 2 as the gap; at 14
    // the right side is strips 18 and 19.
    const int firstStart = BEAM_SIDE + 1, lastStart = BEAM_STRIPS - BEAM_WIDTH - BEAM_SIDE - 1;
    int best = firstStart;
    // The strict comparison keeps the leftmost of equally bright bands.
    for (int start = firstStart; start <= lastStart; ++start)
        if (mean(luminance, start, start + BEAM_WIDTH) > mean(luminance, best, best + BEAM_WIDTH))
            best = start;
    const int end = best + BEAM_WIDTH;
    BeamStats s;
    s.band = mean(luminance, best, end);
    s.left = mean(luminance, 0, best - 1);
    s.right = mean(luminance, end + 1, BEAM_STRIPS);
    s.bandSaturation = mean(saturated, best, end);
    // Each side is weighted by its number of strips, which always add up to 15: a band starting at
    // 8 has 7 on the left and 8 on the right.
    s.sideSaturation = (mean(saturated, 0, best - 1) * (best - 1) +
                        mean(saturated, end + 1, BEAM_STRIPS) * (BEAM_STRIPS - end - 1)) /
                       (BEAM_STRIPS - BEAM_WIDTH - 2);
    s.from = static_cast<double>(best) / BEAM_STRIPS;
    s.to = static_cast<double>(end) / BEAM_STRIPS;
    return s;
}

// The band is held against the brighter side: with sides of 100 and 80 it needs about 115. A
// uniformly grey or black frame fails, because its saturation is not strictly below that of the
// sides.
bool isBeamOfLight(const BeamStats& s)
{
    return s.band >= 1.15 * std::max(s.left, s.right) && s.bandSaturation <= 0.33 &&
           s.bandSaturation < s.sideSaturation;
}
