// The show's self-check: what a finished frame must show at a few moments of the timeline (the
// red-lit cavern, the fire, the beam of light in the hall, the flash, the sky scene, the credits,
// the cavern again after the restart), judged by colour statistics of regions.
#include "demo/show_checks.h"

#include <cstdio>

#include "demo/show_timeline.h"

namespace {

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
    return s.red > 30 && s.red > 1.5 * s.green && s.red > 1.5 * s.blue;
}

bool fire(const Picture& p, CheckMemory&, std::string& detail)
{
    const double f = fireFraction(p);
    detail = format("%.2f %% bright yellow-white pixels", 100 * f);
    return f >= 0.002;
}

bool beamInTheHall(const Picture& p, CheckMemory&, std::string& detail)
{
    // The white column, seen against the hall's dark rock, is a pale band of light.
    const BeamStats s = beamStats(p);
    char text[200];
    std::snprintf(text, sizeof text,
                  "band at %.2f-%.2f: luminance %.0f against %.0f and %.0f, saturation %.2f against %.2f", s.from, s.to,
                  s.band, s.left, s.right, s.bandSaturation, s.sideSaturation);
    detail = text;
    return isBeamOfLight(s);
}

bool beforeFlash(const Picture& p, CheckMemory& memory, std::string& detail)
{
    memory.luminance = regionStats(p, 0, 0, 1, 1).luminance();
    detail = format("mean luminance %.0f", memory.luminance);
    return memory.luminance < 250;
}

bool flash(const Picture& p, CheckMemory& memory, std::string& detail)
{
    const double lum = regionStats(p, 0, 0, 1, 1).luminance();
    detail = format("mean luminance %.0f against %.0f at %.0f s", lum, memory.luminance,
                    timeline::FIRST_FLASH_BEGINS - 1);
    return memory.luminance >= 0 && lum > memory.luminance + 30;
}

bool skyScene(const Picture& p, CheckMemory&, std::string& detail)
{
    const ColorStats s = regionStats(p, 0, 0, 1, 1);
    detail = format("mean red %.0f, green %.0f, blue %.0f", s.red, s.green, s.blue);
    return s.blue > s.red + 15 && s.green > s.red && s.luminance() > 40;
}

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

const std::vector<PictureCheck>& showPictureChecks()
{
    using namespace timeline;
    static const std::vector<PictureCheck> checks = {
        // name, time judged, start of the warm-up before it, only after the restart, the test
        {"the cavern in red light and haze", 10, 7, false, redCavern},
        {"the fire burns", FIRE_STARTS + 10, FIRE_STARTS + 6, false, fire},
        {"a beam of light in the hall", 75, 72, false, beamInTheHall},
        {"just before the flash", FIRST_FLASH_BEGINS - 1, FIRST_FLASH_BEGINS - 3, false, beforeFlash},
        {"the flash is brighter", SKY, SKY - 0.5f, false, flash},
        {"the sky scene in blue and cyan", 95, 90, false, skyScene},
        {"black with the credits", CREDITS + 3, CREDITS + 1.5f, false, credits},
        {"the cavern again after the restart", 3, END - 0.5f, true, redCavern},
    };
    return checks;
}
