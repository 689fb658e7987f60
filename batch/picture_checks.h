// The self-check of the picture: a program's checks of what a finished frame must show at a few
// fixed times of its timeline, judged by colour statistics of regions of the frame read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A frame read back from the scene's viewport, top row first, RGB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    void read(int width, int height);  // from the current GL read buffer
    const uint8_t* pixel(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

struct ColorStats {
    double red = 0, green = 0, blue = 0;  // means, 0 … 255
    double luminance() const { return 0.299 * red + 0.587 * green + 0.114 * blue; }
};

// Means over the rectangle [x0, x1) × [y0, y1) in fractions of the picture.
ColorStats regionStats(const Picture& p, double x0, double y0, double x1, double y1);
// Fraction of pixels that are bright yellow-white (fire).
double fireFraction(const Picture& p);
// The brightest vertical band of the picture (three twentieths of its width, over the
// middle four fifths of its height) and what lies on both sides of it, a twentieth away.
struct BeamStats {
    double band = 0, left = 0, right = 0;           // mean luminance, 0 … 255
    double bandSaturation = 0, sideSaturation = 0;  // mean (max − min) / max of the pixels
    double from = 0, to = 0;                        // the band's edges, fractions of the width
};
BeamStats beamStats(const Picture& p);
// A band of light: clearly brighter than both sides, and paler than they are.
bool isBeamOfLight(const BeamStats& s);

// What one check remembers for a later one (a flash is compared with the frame before it).
struct CheckMemory {
    double luminance = -1;  // the mean luminance an earlier check noted (−1: none yet)
};

struct PictureCheck {
    const char* name;
    float time;         // the first frame at or past this time is judged
    float start;        // the timeline jumps here first (a few seconds to warm up)
    bool afterRestart;  // judged only after the timeline started over
    bool (*test)(const Picture& picture, CheckMemory& memory, std::string& detail);
};
