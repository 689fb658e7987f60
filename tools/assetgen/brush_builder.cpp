// Face orientation, quad splitting and the box and band shapes of the brush builder.
#include "tools/assetgen/brush_builder.h"

#include <algorithm>
#include <cmath>

// Turns corner loops into textured faces of one brush. Shapes come down to quads, quads to
// polygons or triangles, and polygon alone stores a face, after settling its winding, its first
// corner and its texture axes. Material and texture origin are builder state read at that moment,
// so they must be set before the shapes they apply to.
TextureMapping planarMapping(const Vec3& n, double density, const Vec3& origin)
{
    TextureMapping m;
    m.origin = origin;
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Steep slopes count as walls: a unit normal of (0.8, 0.6, 0) still gets the floor projection,
    // as 0.6 exceeds 0.56, but (0.9, 0.44, 0) does not.
    if (ay >= 0.7 * std::max(ax, az) && ay >= 0.5) {
        m.u = {density, 0, 0};
        m.v = {0, 0, density};
    } else if (ax >= az) {
        // The sign follows the side the wall faces, so opposite walls do not show the texture
        // mirrored.
        m.u = {0, 0, n.x > 0 ? -density : density};
        m.v = {0, -density, 0};
    } else {
        m.u = {n.z > 0 ? density : -density, 0, 0};
        m.v = {0, -density, 0};
    }
    return m;
}

// The brush is remembered by index because adding further brushes may move the vector's elements;
// the model must outlive the builder.
BrushBuilder::BrushBuilder(SceneModel& model, const std::string& name, const Vec3& location)
    : model_(model), index_(model.brushes.size())
{
    Brush b;
    b.name = name;
    b.location = location;
    model_.brushes.push_back(b);
}

void BrushBuilder::setMaterial(const char* texture, double density, int flags)
{
    // Only the pointer is kept, so the text must stay alive while faces are added.
    texture_ = texture;
    density_ = density;
    flags_ = flags;
}

void BrushBuilder::polygon(std::vector<Vec3> vertices, const Vec3& frontHint)
{
    Face face;
    face.vertices = std::move(vertices);
    Vec3 n = face.normal();
    if (n.lengthSquared() < 0.5)
        return;  // no area: nothing to draw
    if (dot(n, frontHint) < 0) {
        std::reverse(face.vertices.begin(), face.vertices.end());
        // The normal turns with the winding, since it picks the texture projection below.
        n = -n;
    }
    // The program takes a polygon's plane from its first three corners: start the loop at
    // the corner where those three span the largest triangle, so rounding in the file
    // cannot tilt the plane noticeably.
    size_t count = face.vertices.size(), best = 0;
    double bestArea = -1;
    for (size_t i = 0; i < count; ++i) {
        const Vec3& a = face.vertices[i];
        double area = cross(face.vertices[(i + 1) % count] - a, face.vertices[(i + 2) % count] - a).length();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    // Rotating changes the first corner but not the winding; on equal areas the earliest corner
    // wins.
    std::rotate(face.vertices.begin(), face.vertices.begin() + long(best), face.vertices.end());
    face.texture = texture_;
    face.flags = flags_;
    face.mapping = planarMapping(n, density_, origin_);
    brush().faces.push_back(std::move(face));
}

void BrushBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& frontHint)
{
    // The cross product's length is twice the area, so triangles under half a square unit are
    // dropped.
    if (cross(b - a, c - a).length() < 1.0)
        return;
    polygon({a, b, c}, frontHint);
}

void BrushBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& frontHint)
{
    Face test;
    test.vertices = {a, b, c, d};
    if (faceProblem(test) == nullptr) {
        polygon({a, b, c, d}, frontHint);
        return;
    }
    // Corners a and c share one diagonal, b and d the other. Each half is oriented by itself from
    // the same hint.
    if ((c - a).lengthSquared() <= (d - b).lengthSquared()) {
        triangle(a, b, c, frontHint);
        triangle(a, c, d, frontHint);
    } else {
        triangle(a, b, d, frontHint);
        triangle(b, c, d, frontHint);
    }
}

void BrushBuilder::band(const std::vector<Vec3>& lower, const std::vector<Vec3>& upper, const Vec3& centre,
                        bool outward)
{
    size_t n = lower.size();
    for (size_t i = 0; i < n; ++i) {
        // Wraps round, so the last quad joins the loop's end to its start.
        size_t j = (i + 1) % n;
        Vec3 mid = (lower[i] + lower[j] + upper[i] + upper[j]) * 0.25;
        // Taking the centre at mid's own height keeps the hint horizontal; centre.y has no effect.
        Vec3 away = mid - Vec3(centre.x, mid.y, centre.z);
        quad(lower[i], lower[j], upper[j], upper[i], outward ? away : -away);
    }
}

void BrushBuilder::box(const Vec3& lo, const Vec3& hi, bool inward, unsigned faceMask)
{
    double s = inward ? -1 : 1;
    // Each argument picks hi (1) or lo (0) on its axis: p(1, 0, 1) is (hi.x, lo.y, hi.z). An
    // inward box flips only the hints, and polygon then reverses the loops.
    auto p = [&](int bx, int by, int bz) { return Vec3(bx ? hi.x : lo.x, by ? hi.y : lo.y, bz ? hi.z : lo.z); };
    if (faceMask & 1)
        quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), Vec3(-s, 0, 0));
    if (faceMask & 2)
        quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), Vec3(s, 0, 0));
    if (faceMask & 4)
        quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), Vec3(0, -s, 0));
    if (faceMask & 8)
        quad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), Vec3(0, s, 0));
    if (faceMask & 16)
        quad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0), Vec3(0, 0, -s));
    if (faceMask & 32)
        quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), Vec3(0, 0, s));
}
