// BVH built by median splits along the longest axis; Möller–Trumbore triangle tests.
#include "tools/assetgen/ray_caster.h"

#include <algorithm>
#include <cmath>

namespace {

// Finds the nearest triangle along a ray without testing them all. The constructor cuts faces into
// triangles and build sorts them into a tree of boxes, reordering the array so that a leaf is a
// plain index range. cast then walks the tree with a small stack, skipping boxes that hitsBox
// finds missed or farther than the best hit so far.
Vec3 minV(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxV(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Narrows the range 0 … maxT by each pair of box planes and gives up once it is empty, so boxes
// behind the origin or past the best hit are rejected.
bool hitsBox(const Vec3& lo, const Vec3& hi, const Vec3& o, const Vec3& inv, double maxT)
{
    double t0 = 0, t1 = maxT;
    const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    const double os[3] = {o.x, o.y, o.z}, is[3] = {inv.x, inv.y, inv.z};
    for (int k = 0; k < 3; ++k) {
        double a = (los[k] - os[k]) * is[k], b = (his[k] - os[k]) * is[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

RayCaster::RayCaster(const std::vector<const Face*>& faces)
{
    for (const Face* f : faces) {
        // A fan around vertex 0: four corners give (0, 1, 2) and (0, 2, 3), and fewer than three
        // give nothing. It covers the face properly only if the face is convex.
        for (size_t k = 1; k + 1 < f->vertices.size(); ++k) {
            const Vec3& a = f->vertices[0];
            triangles_.push_back({a, f->vertices[k] - a, f->vertices[k + 1] - a, f, int(k)});
        }
    }
    nodes_.reserve(triangles_.size() * 2);
    if (!triangles_.empty())
        build(0, int(triangles_.size()));
}

// Returns the index of the node it adds; the first call makes the root, node 0, where cast starts.
int RayCaster::build(int first, int count)
{
    int index = int(nodes_.size());
    nodes_.push_back(Node());
    Vec3 lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    for (int i = first; i < first + count; ++i) {
        const Triangle& t = triangles_[i];
        for (const Vec3& p : {t.a, t.a + t.e1, t.a + t.e2}) {
            lo = minV(lo, p);
            hi = maxV(hi, p);
        }
    }
    // The margin gives flat boxes, such as one around a level floor, some thickness against
    // rounding. Nodes are reached by index because the recursion appends to the same vector.
    nodes_[index].lo = lo - Vec3(0.01, 0.01, 0.01);
    nodes_[index].hi = hi + Vec3(0.01, 0.01, 0.01);
    if (count <= 4) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    Vec3 size = hi - lo;
    int axis = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
    auto key = [axis](const Triangle& t) {
        Vec3 c = t.a + (t.e1 + t.e2) / 3.0;
        return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
    };
    int mid = first + count / 2;
    // Partitions around the median without a full sort. Both halves are non-empty and nearly
    // equal, 9 triangles giving 4 and 5, so the recursion ends and the tree stays shallow.
    std::nth_element(triangles_.begin() + first, triangles_.begin() + mid, triangles_.begin() + first + count,
                     [&](const Triangle& a, const Triangle& b) { return key(a) < key(b); });
    int left = build(first, mid - first);
    int right = build(mid, first + count - mid);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

// Writes hit only when something is found; on a miss the caller's value stays as it was.
bool RayCaster::cast(const Vec3& o, const Vec3& d, double maxT, RayHit& hit) const
{
    if (nodes_.empty())
        return false;
    // A zero component gets a huge but finite inverse, because 0 times infinity would spoil the
    // box test with NaN.
    Vec3 inv(1.0 / (d.x == 0 ? 1e-30 : d.x), 1.0 / (d.y == 0 ? 1e-30 : d.y), 1.0 / (d.z == 0 ? 1e-30 : d.z));
    double best = maxT;
    bool found = false;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!hitsBox(n.lo, n.hi, o, inv, best))
            continue;
        if (n.left < 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const Triangle& tr = triangles_[i];
                Vec3 p = cross(d, tr.e2);
                double det = dot(tr.e1, p);
                // The ray runs parallel to the triangle, or the triangle has no area.
                if (std::fabs(det) < 1e-12)
                    continue;
                double invDet = 1.0 / det;
                Vec3 s = o - tr.a;
                double u = dot(s, p) * invDet;
                if (u < 0 || u > 1)
                    continue;
                Vec3 q = cross(s, tr.e1);
                double v = dot(d, q) * invDet;
                if (v < 0 || u + v > 1)
                    continue;
                double t = dot(tr.e2, q) * invDet;
                // The small lower limit ignores a surface at the origin itself; on equal distances
                // the first one found stays.
                if (t <= 1e-6 || t >= best)
                    continue;
                best = t;
                found = true;
                hit.face = tr.face;
                hit.t = t;
                hit.corner = tr.corner;
                hit.b1 = u;
                hit.b2 = v;
                // cross(e1, e2) is the face's front normal.
                hit.front = dot(cross(tr.e1, tr.e2), d) < 0;
            }
        } else if (top + 2 <= 128) {
            stack[top++] = n.left;
            stack[top++] = n.right;
        }
    }
    return found;
}
