// RayCaster: nearest-hit ray queries against the faces of a scene model, through a
// bounding-volume hierarchy over their fan triangles. Used to check what the camera can
// see (every view ray must meet a front face) and by the offline preview renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/scene_model.h"

struct RayHit {
    const Face* face = nullptr;
    double t = 0;           // distance along the (unit) ray direction
    bool front = false;     // the ray meets the face's front side
    int corner = 0;         // the fan triangle is (0, corner, corner + 1)
    double b1 = 0, b2 = 0;  // barycentric weights of corners `corner` and `corner + 1`
};

class RayCaster {
public:
    explicit RayCaster(const std::vector<const Face*>& faces);

    // Nearest face the ray meets within (0, maxT), front or back side; false when none.
    bool cast(const Vec3& origin, const Vec3& direction, double maxT, RayHit& hit) const;

private:
    struct Triangle {
        Vec3 a, e1, e2;
        const Face* face;
        int corner;
    };
    struct Node {
        Vec3 lo, hi;
        int32_t left = -1, right = -1;  // children, or -1 for a leaf
        int32_t first = 0, count = 0;   // triangles of a leaf
    };

    int build(int first, int count);

    std::vector<Triangle> triangles_;
    std::vector<Node> nodes_;
};
