// Colour statistics and the fixed checks of the self-check (see picture_checks.h).
#include "demo/picture_checks.h"

#include <algorithm>
#include <cstdio>

#include "opengl/frame_readback.h"

// Width and height are set only after a successful read-back. Otherwise both are 0, and the
// statistics below find no pixels to count, whatever rgb holds.
void Picture::read(int w, int h)
{
    const bool readable = isReadableFrameSize(w, h);
    rgb.resize(readable ? static_cast<size_t>(w) * h * 3 : 0);
    const bool filled = readable && readFramebufferRGB(coreGLEntryPoints(), w, h, rgb.data());
    width = filled ? w : 0;
    height = filled ? h : 0;
}

// Averages the pixels of a rectangle given as fractions of the picture. The end column and row are
// excluded, so neighbouring regions do not share pixels: at width 640, 0 to 0.5 covers columns 0
// to 319.
ColorStats regionStats(const Picture& p, double x0, double y0, double x1, double y1)
{
    ColorStats s;
    // A region narrower than one pixel is widened to one, so small pictures still give a reading.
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
    // An empty picture, or a region outside it, counts nothing and must not divide by zero.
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
        // Blue is not tested, so yellow and white both count as fire.
        if (c[0] >= 230 && c[1] >= 170)
            ++hot;
    }
    return n ? static_cast<double>(hot) / n : 0;
}

// Slides a square a fifth of the picture wide and high in steps of a twentieth, 17 by 17
// positions, the last from 0.8 to 1. The result is the brightest square's mean over the whole
// picture's mean: about 1 for an even picture, 0 for a black one.
double brightestSquareContrast(const Picture& p)
{
    const ColorStats all = regionStats(p, 0, 0, 1, 1);
    double best = 0;
    for (int j = 0; j <= 16; ++j)
        for (int i = 0; i <= 16; ++i) {
            const double x = i / 20.0, y = j / 20.0;
            best = std::max(best, regionStats(p, x, y, x + 0.2, y + 0.2).luminance());
        }
    return all.luminance() > 0 ? best / all.luminance() : 0;
}

namespace {

// Unused trailing values are harmless, as printf ignores arguments beyond its format. Text over
// 159 characters is cut.
std::string format(const char* f, double a, double b = 0, double c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, f, a, b, c);
    return text;
}

bool redCavern(const Picture& p, CheckMemory&, std::string& detail)
{
    const ColorStats s = regionStats(p, 0, 0, 1, 1);
    detail = format("mean red %.0f, green %.0f, blue %.0f", s.red, s.green, s.blue);
    // The floor of 30 stops a nearly black picture from passing on ratios alone. With red at 90,
    // green and blue must both be below 60.
    return s.red > 30 && s.red > 1.5 * s.green && s.red > 1.5 * s.blue;
}

bool fire(const Picture& p, CheckMemory&, std::string& detail)
{
    const double f = fireFraction(p);
    detail = format("%.2f %% bright yellow-white pixels", 100 * f);
    // This is a fraction, not a percentage: 0.002 is 0.2 %, or 615 pixels of a 640 by 480 picture.
    return f >= 0.002;
}

bool whiteHallAndShaft(const Picture& p, CheckMemory&, std::string& detail)
{
    // West of the cavern the light turns white: no red cast any more, and the shaft of
    // light stands out as the brightest part of the view.
    const ColorStats s = regionStats(p, 0, 0, 1, 1);
    const double c = brightestSquareContrast(p);
    detail = format("mean red %.0f, green %.0f, brightest fifth %.2f times the mean", s.red, s.green, c);
    // With red at 150, green must exceed 90. The upper luminance limit rejects a view that is
    // almost entirely white.
    return s.green > 0.6 * s.red && c >= 1.4 && s.luminance() < 240;
}

// Leaves its reading in memory for flash, so it has to run first.
bool beforeFlash(const Picture& p, CheckMemory& memory, std::string& detail)
{
    memory.luminanceBeforeFlash = regionStats(p, 0, 0, 1, 1).luminance();
    detail = format("mean luminance %.0f", memory.luminanceBeforeFlash);
    return memory.luminanceBeforeFlash < 250;
}

bool flash(const Picture& p, CheckMemory& memory, std::string& detail)
{
    const double lum = regionStats(p, 0, 0, 1, 1).luminance();
    detail = format("mean luminance %.0f against %.0f at 78 s", lum, memory.luminanceBeforeFlash);
    // A negative stored luminance fails the check however bright the picture is. With 120 stored,
    // the flash must exceed 150.
    return memory.luminanceBeforeFlash >= 0 && lum > memory.luminanceBeforeFlash + 30;
}

bool skyScene(const Picture& p, CheckMemory&, std::string& detail)
{
    const ColorStats s = regionStats(p, 0, 0, 1, 1);
    detail = format("mean red %.0f, green %.0f, blue %.0f", s.red, s.green, s.blue);
    // The margins are absolute levels, so the minimum luminance is needed to turn away a dark
    // picture with a faint blue tint.
    return s.blue > s.red + 15 && s.green > s.red && s.luminance() > 40;
}

// The empty band between title and text serves as the background level. With the gap at 5, the
// title must exceed 15 and the text 10, while the whole picture stays dark.
bool credits(const Picture& p, CheckMemory&, std::string& detail)
{
    const ColorStats all = regionStats(p, 0, 0, 1, 1);
    const ColorStats title = regionStats(p, 0.15, 0.2, 0.85, 0.3);  // "Credits"
    const ColorStats lines = regionStats(p, 0.03, 0.5, 0.8, 0.7);   // the credits text
    const ColorStats gap = regionStats(p, 0, 0.33, 1, 0.47);        // between them
    detail = format("title %.0f, text %.0f, gap %.0f", title.luminance(), lines.luminance(), gap.luminance());
    return all.luminance() < 60 && title.luminance() > gap.luminance() + 10 && lines.luminance() > gap.luminance() + 5;
}

}  // namespace

// The list is built on the first call and shared afterwards, so the reference stays valid. The row
// before the flash must stay ahead of the flash row, which compares against its reading; flash's
// message also repeats that row's 78 as fixed text.
const std::vector<PictureCheck>& validationChecks()
{
    static const std::vector<PictureCheck> checks = {
        {"the cavern in red light and haze", 10, 7, false, redCavern},
        {"the fire burns", 30, 26, false, fire},
        {"the white hall and its shaft of light", 75, 72, false, whiteHallAndShaft},
        {"just before the flash", 78, 76, false, beforeFlash},
        {"the flash is brighter", 80, 79.5f, false, flash},
        {"the sky scene in blue and cyan", 95, 90, false, skyScene},
        {"black with the credits", 110, 108.5f, false, credits},
        {"the cavern again after the restart", 3, 111.5f, true, redCavern},
    };
    return checks;
}
