// The SVG plot of the frame times: the plot area's scales, the phase bands taken from the
// frames themselves (a run of frames of one phase is one band), the axes and the line.
#include "batch/frame_time_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/string_format.h"

namespace {

// Builds the plot as one growing string, from back to front, because SVG paints later elements
// over earlier ones: background, title, phase bands, grid and labels, axes, median, then the line
// of frame times. Warm-up frames are dropped first, and the remaining ones fix two linear scales
// through which the data coordinates become pixels. The frames must come in order of show time,
// since the first and last of them give the ends of the time axis.
const double WIDTH = 1000, HEIGHT = 440;
const double LEFT = 70, RIGHT = 20, TOP = 50, BOTTOM = 55;

// The phases' colours, in their order (a timeline with more phases uses them again).
const char* const PHASE_COLOURS[] = {"#d9480f", "#868e96", "#fab005", "#1c7ed6", "#5f3dc4"};
const int PHASE_COLOUR_COUNT = sizeof PHASE_COLOURS / sizeof PHASE_COLOURS[0];

// Looks at each input character once, so the ampersand of a replacement is not escaped again: a<b
// becomes a&lt;b. Bytes of UTF-8 sequences pass through unchanged.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about `ticks` steps over span.
double niceStep(double span, int ticks)
{
    // span must be above zero for the logarithm; the callers put 1 in place of an empty range. The
    // raw step is rounded up, so there are at most `ticks` whole steps: 16.7 over 5 is 3.34, the
    // power is 1, and the step becomes 5.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    // Reached when the raw step lies between 5 and 10 times the power, as 7.4 does, which gives
    // 10.
    return 10 * power;
}

// Linear map from data to pixels. to must differ from from, or at() divides by zero; start may be
// greater than end, which turns the axis round.
struct Scale {
    double from, to;    // data
    double start, end;  // pixels
    double at(double v) const { return start + (v - from) / (to - from) * (end - start); }
};

}  // namespace

std::string frameTimePlotSvg(const std::vector<TimedFrame>& all, const TimelinePhases& phases, const std::string& title)
{
    std::vector<TimedFrame> frames;
    for (const TimedFrame& f : all)
        if (!f.warmUp)
            frames.push_back(f);
    std::string out;
    appendFormat(out,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                 "font-family=\"sans-serif\" font-size=\"12\">\n"
                 "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                 WIDTH, HEIGHT, WIDTH, HEIGHT);
    // The title is appended directly and not through appendFormat, so a percent sign in it is
    // plain text.
    out += "<text x=\"" + std::to_string(static_cast<int>(LEFT)) + "\" y=\"24\" font-size=\"15\">" + escapeXml(title) +
           "</text>\n";
    // Everything further down needs at least one frame: front(), back() and the median's index
    // would be out of range otherwise. The document is closed here so that it stays well formed.
    if (frames.empty()) {
        out += "<text x=\"70\" y=\"80\">No frame was counted.</text>\n</svg>\n";
        return out;
    }

    double maxMs = 0;
    std::vector<float> sorted;
    for (const TimedFrame& f : frames) {
        maxMs = std::max(maxMs, static_cast<double>(f.ms));
        sorted.push_back(f.ms);
    }
    std::sort(sorted.begin(), sorted.end());
    // For an even count this is the lower of the two middle values: of four frames, the one at
    // index 1.
    const double median = sorted[(sorted.size() - 1) / 2];
    const double firstTime = frames.front().showTime, lastTime = frames.back().showTime;
    // If all frames share one show time the axis is made a second long, which keeps the scale's
    // divisor above zero.
    const Scale x{firstTime, lastTime > firstTime ? lastTime : firstTime + 1, LEFT, WIDTH - RIGHT};
    const double msStep = niceStep(maxMs > 0 ? maxMs : 1, 5);
    // The top is the maximum rounded up to a whole step, so the highest point stays inside the
    // plot. SVG's y grows downwards, hence the start at the bottom: with a maximum of 16.7 ms the
    // axis ends at 20, and 10 ms lands at 385 - 0.5 * 335 = 217.5.
    const Scale y{0, std::ceil((maxMs > 0 ? maxMs : 1) / msStep) * msStep, HEIGHT - BOTTOM, TOP};

    // Phase bands: each run of consecutive frames of one phase, to the next run's first frame.
    size_t runStart = 0;
    int band = 0;
    // i goes one past the last frame so that the final run is closed too; the bounds test has to
    // stand before the access to frames[i].
    for (size_t i = 1; i <= frames.size(); ++i) {
        const int phase = phases.at(frames[runStart].showTime);
        if (i < frames.size() && phases.at(frames[i].showTime) == phase)
            continue;
        const double from = x.at(frames[runStart].showTime);
        const double to = x.at(i < frames.size() ? frames[i].showTime : frames[i - 1].showTime);
        // A final run of a single frame starts and ends at the same place, so its band is given a
        // width of one pixel to be visible.
        appendFormat(
            out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" fill-opacity=\"0.15\"/>\n",
            from, TOP, std::max(to - from, 1.0), HEIGHT - BOTTOM - TOP, PHASE_COLOURS[phase % PHASE_COLOUR_COUNT]);
        // Every other label a line lower, so that narrow bands keep their names readable.
        appendFormat(out, "<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\">%s</text>\n", from + 3, TOP + 14 + 14 * (band % 2),
                     PHASE_COLOURS[phase % PHASE_COLOUR_COUNT], phases.name(phase));
        runStart = i;
        ++band;
    }

    // Axes, ticks and grid lines.
    appendFormat(out, "<g stroke=\"#adb5bd\" stroke-width=\"1\">\n");
    // v collects rounding errors as it is added up. The half step of slack keeps the top line from
    // being lost to them, yet is too small to admit another.
    for (double v = 0; v <= y.to + msStep / 2; v += msStep)
        appendFormat(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke-opacity=\"0.5\"/>\n", LEFT,
                     y.at(v), WIDTH - RIGHT, y.at(v));
    appendFormat(out, "</g>\n<g fill=\"#212529\" text-anchor=\"end\">\n");
    for (double v = 0; v <= y.to + msStep / 2; v += msStep)
        appendFormat(out, "<text x=\"%.1f\" y=\"%.1f\">%g</text>\n", LEFT - 6, y.at(v) + 4, v);
    appendFormat(out, "</g>\n<g fill=\"#212529\" text-anchor=\"middle\">\n");
    const double timeStep = niceStep(x.to - x.from, 10);
    // Starts at the first multiple of the step inside the range: from 12.3 with a step of 5, the
    // first tick is 15.
    for (double t = std::ceil(x.from / timeStep) * timeStep; t <= x.to + 1e-9; t += timeStep)
        appendFormat(out, "<text x=\"%.1f\" y=\"%.1f\">%g</text>\n", x.at(t), HEIGHT - BOTTOM + 18, t);
    appendFormat(out, "<text x=\"%.1f\" y=\"%.1f\">show time (s)</text>\n", (LEFT + WIDTH - RIGHT) / 2, HEIGHT - 12);
    appendFormat(out,
                 "</g>\n<text transform=\"translate(18 %.1f) rotate(-90)\" text-anchor=\"middle\">frame time "
                 "(ms)</text>\n",
                 (TOP + HEIGHT - BOTTOM) / 2);
    appendFormat(out, "<path d=\"M%.1f %.1fH%.1fM%.1f %.1fV%.1f\" stroke=\"#212529\" fill=\"none\"/>\n", LEFT,
                 HEIGHT - BOTTOM, WIDTH - RIGHT, LEFT, HEIGHT - BOTTOM, TOP);

    // The median, and the frame times.
    appendFormat(out,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#2b8a3e\" stroke-dasharray=\"6 4\"/>\n"
                 "<text x=\"%.1f\" y=\"%.1f\" fill=\"#2b8a3e\" text-anchor=\"end\">median %.2f ms</text>\n",
                 LEFT, y.at(median), WIDTH - RIGHT, y.at(median), WIDTH - RIGHT - 4, y.at(median) - 4, median);
    out += "<polyline fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" points=\"";
    // The points are joined in the order of the frames, with no sorting here.
    for (const TimedFrame& f : frames)
        appendFormat(out, "%.1f,%.1f ", x.at(f.showTime), y.at(f.ms));
    out += "\"/>\n</svg>\n";
    return out;
}
