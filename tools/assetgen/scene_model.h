// SceneModel: the generator's own copy of a level or sky file as polygons in the world
// frame (y up), grouped into brushes as the T3D file groups them into actors. The writer
// turns it into text; the path check and the tests measure against the same data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/vec3.h"

// Texture names as the program's material table knows them.
extern const char* const TEX_DIRT_SU;
extern const char* const TEX_DIRT2A;
extern const char* const TEX_LAVA_DIRT;
extern const char* const TEX_LAVA;
extern const char* const TEX_CASWAL;

// Polygon flag bits of the file format that matter here.
constexpr int32_t POLY_INVISIBLE = 0x1;     // dropped by the program
constexpr int32_t POLY_TWO_SIDED = 0x100;   // dropped by the program
constexpr int32_t POLY_UNLIT = 0x400000;    // kept (lava glows on its own)
constexpr int32_t POLY_PORTAL = 0x4000000;  // kept unless combined with invisible

// s = (dot(p - origin, u) + panU) / 256 and likewise t: u and v are in texels per world unit.
struct TextureMapping {
    Vec3 origin;
    Vec3 u{0.5, 0, 0};
    Vec3 v{0, 0, 0.5};
    int panU = 0;
    int panV = 0;
};

// One convex planar polygon. Vertices are in drawing order: the front side (the side the
// camera may see it from) is where cross(v1 - v0, v2 - v0) points.
struct Face {
    std::vector<Vec3> vertices;
    const char* texture = TEX_DIRT_SU;
    TextureMapping mapping;
    int32_t flags = 0;

    Vec3 normal() const;  // unit normal by Newell's method, towards the front side
    Vec3 centroid() const;
};

struct Brush {
    std::string name;
    Vec3 location;         // world frame; vertices are written relative to it
    bool grouped = false;  // written with a Group line: the reader drops the whole brush
    std::vector<Face> faces;
};

struct SceneModel {
    Vec3 offset;  // the program adds this to every vertex it reads
    std::vector<Brush> brushes;

    // Polygons the program keeps (not grouped, flags pass its filter), in file order.
    std::vector<const Face*> keptFaces() const;
};

// The program's polygon filter: drops flags with bit 0 or bit 8 set, and negative flags.
inline bool programKeepsFlags(int32_t flags)
{
    return (flags & POLY_INVISIBLE) == 0 && (flags & POLY_TWO_SIDED) == 0 && flags >= 0;
}

// Why a face is not a valid polygon for the program, or null when it is: at least three
// vertices, planar, strictly convex, no vanishing edge.
const char* faceProblem(const Face& face);
