// Face geometry (normal, centroid, validity) and the kept-face view of a scene model.
#include "tools/assetgen/scene_model.h"

#include <cmath>

const char* const TEX_DIRT_SU = "Dirt_su";
const char* const TEX_DIRT2A = "Dirt2a";
const char* const TEX_LAVA_DIRT = "Lava-Dirt";
const char* const TEX_LAVA = "WLAVA";
const char* const TEX_CASWAL = "CasWAL";

Vec3 Face::normal() const
{
    Vec3 n;
    size_t count = vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3& a = vertices[i];
        const Vec3& b = vertices[(i + 1) % count];
        // Newell's sum: the same direction as cross(v1 - v0, v2 - v0) for a convex face,
        // robust against nearly collinear corners.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.normalized();
}

Vec3 Face::centroid() const
{
    Vec3 c;
    for (const Vec3& v : vertices)
        c += v;
    return vertices.empty() ? c : c / double(vertices.size());
}

std::vector<const Face*> SceneModel::keptFaces() const
{
    std::vector<const Face*> out;
    for (const Brush& brush : brushes) {
        if (brush.grouped)
            continue;
        for (const Face& face : brush.faces)
            if (programKeepsFlags(face.flags))
                out.push_back(&face);
    }
    return out;
}

const char* faceProblem(const Face& face)
{
    size_t n = face.vertices.size();
    if (n < 3)
        return "fewer than three vertices";
    Vec3 normal = face.normal();
    if (normal.lengthSquared() < 0.5)
        return "no area";
    const Vec3& v0 = face.vertices[0];
    if (dot(cross(face.vertices[1] - v0, face.vertices[2] - v0), normal) <= 0)
        return "first three vertices do not give the face's plane";
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = face.vertices[i];
        const Vec3& b = face.vertices[(i + 1) % n];
        const Vec3& c = face.vertices[(i + 2) % n];
        if ((b - a).length() < 0.5)
            return "vanishing edge";
        if (std::fabs(dot(a - v0, normal)) > 0.05)
            return "not planar";
        // Strict convexity: every corner turns the same way, and by a visible angle.
        Vec3 turn = cross(b - a, c - b);
        if (dot(turn, normal) <= 1e-4 * (b - a).length() * (c - b).length())
            return "not strictly convex";
    }
    return nullptr;
}
