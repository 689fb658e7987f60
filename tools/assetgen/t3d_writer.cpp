// T3D text output. Numbers are printed in fixed notation (the reader's number tokens are
// digits and '.' only); vector components carry an explicit '+' or '-' sign token, while
// the scalar fields (Location, Flags, Pan) carry only a '-' when negative, because the
// reader converts any other first token as the number itself.
#include "tools/assetgen/t3d_writer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "testing/whole_file.h"

namespace {

// Rounds away float noise so that the text is stable and small. Values the reader would
// snap to an integer (closer than 0.01) are written as that integer, so the file says
// exactly what the program will use.
double tidy(double v)
{
    double whole = std::round(v);
    double r = std::fabs(whole - v) < 0.0101 ? whole : std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0.000000"
}

void appendf(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* fmt, ...)
{
    char buf[256];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n > 0)
        out.append(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
}

void appendVector(std::string& out, const char* key, const Vec3& v)
{
    appendf(out, "            %-9s%+013.6f,%+013.6f,%+013.6f\n", key, tidy(v.x), tidy(v.y), tidy(v.z));
}

std::string scalar(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", tidy(v));
    return buf;
}

}  // namespace

Vec3 worldToFile(const Vec3& world) { return Vec3(world.x, -world.z, world.y); }

std::string writeT3D(const SceneModel& model, const std::string& mapName)
{
    std::string out;
    out.reserve(1 << 20);
    appendf(out, "Begin Map Name=%s\n", mapName.c_str());
    int index = 0;
    for (const Brush& brush : model.brushes) {
        Vec3 location = worldToFile(brush.location - model.offset);
        location = Vec3(tidy(location.x), tidy(location.y), tidy(location.z));
        appendf(out, "Begin Actor Class=Brush Name=%s%d\n", brush.name.c_str(), index);
        if (brush.grouped)
            appendf(out, "    Group=\"Builder\"\n");
        appendf(out, "    Location=(X=%s,Y=%s,Z=%s)\n", scalar(location.x).c_str(), scalar(location.y).c_str(),
                scalar(location.z).c_str());
        appendf(out, "    Begin Brush Name=Model%d\n", index);
        appendf(out, "        Begin PolyList\n");
        for (const Face& face : brush.faces) {
            appendf(out, "        Begin Polygon Texture=%s Flags=%d\n", face.texture, face.flags);
            const TextureMapping& m = face.mapping;
            appendVector(out, "Origin", worldToFile(m.origin - model.offset));
            appendVector(out, "Normal", worldToFile(face.normal()));
            appendf(out, "            Pan      U=%d V=%d\n", m.panU, m.panV);
            appendVector(out, "TextureU", worldToFile(m.u));
            appendVector(out, "TextureV", worldToFile(m.v));
            // The reader stores the vertices in reverse order: write them reversed.
            for (size_t k = face.vertices.size(); k-- > 0;)
                appendVector(out, "Vertex", worldToFile(face.vertices[k] - model.offset) - location);
            appendf(out, "        End Polygon\n");
        }
        appendf(out, "        End PolyList\n");
        appendf(out, "    End Brush\n");
        appendf(out, "End Actor\n");
        ++index;
    }
    appendf(out, "End Map\n");
    return out;
}

bool saveT3D(const SceneModel& model, const std::string& mapName, const std::string& path)
{
    return fixtures::writeFile(path, writeT3D(model, mapName));
}
