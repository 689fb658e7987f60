// T3D level text (see level_text.h).
#include "testing/level_text.h"

#include "framework/string_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fixtures {

namespace {

// The layout of the content generator's files: polygons' lines indented by 12, numbers in
// a column of their own.
constexpr int GENERATOR_INDENT = 12;
// One more than the eight letters of TextureU and TextureV, so the longest keywords keep one space
// before their numbers, while "Origin" gets three.
constexpr int GENERATOR_COLUMN = 9;

// A linear congruential generator. One instance is passed by reference through a whole level, so
// adding, removing or reordering a single draw changes all the text after it.
struct Random {
    uint64_t state;
    uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a state repeat after short periods, so the top 31 are used.
        return static_cast<uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    // A coordinate: on the 8-unit grid most of the time, else with three decimals.
    double coordinate(int range)
    {
        // With range 2048 this draws 0 to 511, less 256, times 8: -2048 to 2040.
        if (below(3) != 0)
            return 8.0 * (below(2 * range / 8) - range / 8);
        // With range 2048 this gives -2048.000 to 2047.999. The product 2000 * range has to fit an
        // int.
        return (below(2000 * range) - 1000 * range) / 1000.0;
    }
};

// Three coordinates drawn in order (the order in which a call's arguments are evaluated
// differs between compilers, so draws are never made inside one argument list).
struct Triple {
    double x, y, z;
};
Triple coordinates(Random& random, int rangeXY, int rangeZ)
{
    Triple t;
    t.x = random.coordinate(rangeXY);
    t.y = random.coordinate(rangeXY);
    t.z = random.coordinate(rangeZ);
    return t;
}

void appendVector(std::string& out, const char* keyword, double x, double y, double z)
{
    out += t3dVector(keyword, x, y, z, GENERATOR_INDENT, GENERATOR_COLUMN);
}

void appendVector(std::string& out, const char* keyword, const Triple& t) { appendVector(out, keyword, t.x, t.y, t.z); }

void appendPolygon(std::string& out, Random& random)
{
    // Eight of the fourteen entries are 0, so that is how often a polygon has no flags.
    static const int FLAG_CHOICES[] = {0, 0, 0, 0, 0, 0, 0, 0, 0x4, 0x400000, 0x4000000, 0x100, 0x1, -64};
    const char* texture = LEVEL_TEXTURES[random.below(5)];
    // About one polygon in forty gets a name that differs from a table entry only in case, or one
    // that is not in the table.
    if (random.below(40) == 0)
        texture = random.below(2) ? "dirt_SU" : "NoSuchTexture";
    appendFormat(out, "        Begin Polygon Texture=%s Flags=%d\n", texture,
                 FLAG_CHOICES[random.below(sizeof FLAG_CHOICES / sizeof FLAG_CHOICES[0])]);
    appendVector(out, "Origin", coordinates(random, 2048, 512));
    // Declarators are evaluated left to right, so nx is drawn before ny on every compiler.
    const double nx = (random.below(2001) - 1000) / 1000.0, ny = (random.below(2001) - 1000) / 1000.0;
    // The 1.0 under the root keeps the length at least 1, so the divisions are defined and the
    // normal's z stays positive.
    const double length = std::sqrt(nx * nx + ny * ny + 1.0);
    appendVector(out, "Normal", nx / length, ny / length, 1.0 / length);
    const int panU = random.below(65) - 32, panV = random.below(65) - 32;
    appendFormat(out, "            Pan      U=%d V=%d\n", panU, panV);
    const double ux = random.below(2) ? 1.0 : 0.707107, uy = random.below(2) ? 0.0 : -0.707107;
    appendVector(out, "TextureU", ux, uy, 0.0);
    const double vy = random.below(4) ? 1.0 : 0.5, vz = random.below(2) ? 0.0 : -0.25;
    appendVector(out, "TextureV", 0.0, vy, vz);
    // Three to eight corners, each drawn independently of the others and of the origin and normal.
    const int corners = 3 + random.below(6);
    for (int k = 0; k < corners; ++k)
        appendVector(out, "Vertex", coordinates(random, 4096, 1024));
    out += "        End Polygon\n";
}

}  // namespace

// The order matters: appendPolygon picks by index, and the first entry is the fallback. The
// header's extern declaration gives this const array external linkage.
const char* const LEVEL_TEXTURES[5] = {"Dirt_su", "CasWAL", "Lava-Dirt", "Rock_ru", "Sky_blue"};

std::string t3dVector(const char* keyword, double x, double y, double z, int indent, int column)
{
    const int length = static_cast<int>(std::strlen(keyword));
    // "Vertex" in column 9 gets 3 spaces; with the default column 0 it gets 1.
    const int gap = column > length ? column - length : 1;
    std::string line;
    // Each "%*s" with an empty string prints just that many spaces. Numbers are zero-padded to 13
    // characters, sign included: 64 becomes +00064.000000.
    appendFormat(line, "%*s%s%*s%+013.6f,%+013.6f,%+013.6f\n", indent, "", keyword, gap, "", x, y, z);
    return line;
}

std::string t3dSquare(const char* texture, int flags, float s, bool pan)
{
    std::string p = "Begin Polygon Texture=" + std::string(texture) + " Flags=" + std::to_string(flags) + "\n";
    p += t3dVector("Origin", 0, 0, 0) + t3dVector("Normal", 0, 0, 1) + t3dVector("TextureU", 1, 0, 0) +
         t3dVector("TextureV", 0, 1, 0);
    if (pan)
        p += "  Pan U=16 V=-32\n";
    // The corners run counterclockwise about +z, in agreement with the normal.
    p += t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", s, 0, 0) + t3dVector("Vertex", s, s, 0) +
         t3dVector("Vertex", 0, s, 0);
    return p + "End Polygon\n";
}

std::string t3dActor(const std::string& body) { return "Begin Actor Class=Brush\n" + body + "End Actor\n"; }

std::string makeLevelText(size_t targetBytes)
{
    // The fixed seed makes every run produce the same text.
    Random random{20240611};
    std::string out;
    out.reserve(targetBytes + 4096);
    out += "Begin Map Name=BenchLevel\n";
    // The size is checked only between actors, so the last one is always complete and the text may
    // overshoot the target. A target of 0 gives a map without actors.
    for (int actor = 0; out.size() < targetBytes; ++actor) {
        appendFormat(out, "Begin Actor Class=Brush Name=Brush%d\n", actor);
        if (random.below(12) == 0)
            out += "    Group=\"Builder\"\n";
        const Triple location = coordinates(random, 4096, 512);
        appendFormat(out, "    Location=(X=%.6f,Y=%.6f,Z=%.6f)\n", location.x, location.y, location.z);
        appendFormat(out, "    Begin Brush Name=Model%d\n        Begin PolyList\n", actor);
        // The count, 6 to 14, is drawn once, before the first polygon.
        for (int polygons = 6 + random.below(9); polygons > 0; --polygons)
            appendPolygon(out, random);
        out += "        End PolyList\n    End Brush\nEnd Actor\n";
    }
    out += "End Map\n";
    return out;
}

}  // namespace fixtures
