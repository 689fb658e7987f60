// The icon (see icon_builder.h): each pixel is sampled 4 × 4 times, so the rounded corners
// and the sphere's rim stay smooth at 48 pixels.
#include "tools/assetgen/icon_builder.h"

#include <cmath>
#include <cstdint>

#include "image/image_data.h"
#include "tools/assetgen/content_generator.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/vec3.h"

namespace {

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

const double CORNER = 0.2;  // radius of the square's corners, as a share of the side

// Whether (u, v), both 0 … 1, lies on the rounded square.
bool insideSquare(double u, double v)
{
    const double margin = 0.04;
    const double lo = margin + CORNER, hi = 1 - margin - CORNER;
    const double dx = u < lo ? lo - u : (u > hi ? u - hi : 0);
    const double dy = v < lo ? lo - v : (v > hi ? v - hi : 0);
    return u >= margin && u <= 1 - margin && v >= margin && v <= 1 - margin && dx * dx + dy * dy <= CORNER * CORNER;
}

// The colour at (u, v): the cavern's red light rising from a lava floor, and over it a fog
// sphere whose colour grows with the thickness of fog the view ray crosses.
Vec3 iconColour(double u, double v)
{
    const Vec3 dark(0.10, 0.015, 0.01), ember(0.62, 0.13, 0.02);
    Vec3 c = lerp(dark, ember, std::pow(v, 1.6));
    const double lava = noise::fbm2(u * 6, v * 3, 41, 4, 0.55) * 0.5 + 0.5;
    const double floor = clamp01((v - 0.74) / 0.2);
    c = lerp(c, Vec3(1.0, 0.45 + 0.3 * lava, 0.05), floor * clamp01(lava * 1.4 - 0.2));

    const double dx = u - 0.5, dy = v - 0.44, radius = 0.29;
    const double r2 = (dx * dx + dy * dy) / (radius * radius);
    // The sphere's glow on the air round it, and behind it, so that its rim has no seam.
    c = c + Vec3(0.25, 0.5, 0.5) * (0.5 * std::exp(-8 * (r2 > 1 ? std::sqrt(r2) - 1 : 0)));
    if (r2 < 1) {
        const double thickness = std::sqrt(1 - r2);  // chord through the sphere, 0 … 1
        const double fog = 1 - std::exp(-1.5 * thickness);
        c = lerp(c, Vec3(0.55, 1.0, 1.0) * (0.8 + 0.35 * thickness), fog);
    }
    return c;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); }

}  // namespace

RgbaImage buildIcon(int size)
{
    RgbaImage icon;
    icon.width = icon.height = size;
    icon.rgba.resize(static_cast<size_t>(size) * size * 4);
    const int samples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec3 sum(0, 0, 0);
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double u = (x + (sx + 0.5) / samples) / size, v = (y + (sy + 0.5) / samples) / size;
                    if (!insideSquare(u, v))
                        continue;
                    sum = sum + iconColour(u, v);
                    ++covered;
                }
            }
            uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
            const Vec3 c = covered ? sum * (1.0 / covered) : Vec3(0, 0, 0);
            p[0] = toByte(c.x);
            p[1] = toByte(c.y);
            p[2] = toByte(c.z);
            p[3] = toByte(static_cast<double>(covered) / (samples * samples));
        }
    }
    return icon;
}

bool writeIcons(const std::string& folder)
{
    for (const int size : ICON_SIZES) {
        const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        RgbaImage icon = buildIcon(size);
        ImageData image;  // lent the icon's pixels for the writing
        image.setPixels(icon.rgba.data(), icon.width, icon.height, PIXEL_RGBA8, false, false);
        if (!makeDirectories(dir) || !image.writeImageFile((dir + "/fogdemo.png").c_str(), true, 100))
            return false;
    }
    return true;
}
