// Point-to-polygon distances with a bounding-sphere test first, so a fine sampling of
// the whole flight against a few thousand faces stays well under a second; view depths by
// one ray along the look direction per sample.
#include "tools/assetgen/path_check.h"
#include "demo/show_timeline.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/demo_layout.h"

namespace {

// Measures how close the camera flight comes to scene faces, and for how long its view is blocked
// at short range. Both checks step through show time, divide by PATH_NODE_SECONDS to get a path
// position and use the level before timeline::SKY and the sky scene from then on. Clearance keeps
// the single nearest face, while the view check joins consecutive shallow samples into runs and
// reports those that last too long.
double distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b)
{
    Vec3 ab = b - a;
    double t = dot(p - a, ab) / std::max(1e-12, ab.lengthSquared());
    t = std::clamp(t, 0.0, 1.0);
    return (a + ab * t - p).length();
}

// Borrows its face from the scene, so the SceneModel must outlive it and stay unchanged.
struct Bounded {
    const Face* face;
    Vec3 centre;
    double radius;
};

std::vector<Bounded> boundFaces(const SceneModel& scene)
{
    std::vector<Bounded> out;
    for (const Face* f : scene.keptFaces()) {
        Vec3 c = f->centroid();
        double r = 0;
        for (const Vec3& v : f->vertices)
            r = std::max(r, (v - c).length());
        out.push_back({f, c, r});
    }
    return out;
}

}  // namespace

// Works for convex faces whose vertex order agrees with normal(). If p projects inside every edge,
// the plane distance is the answer; otherwise the nearest point lies on the outline.
double distanceToFace(const Vec3& p, const Face& face)
{
    Vec3 n = face.normal();
    const std::vector<Vec3>& v = face.vertices;
    size_t count = v.size();
    bool inside = true;
    for (size_t i = 0; i < count && inside; ++i) {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % count];
        if (dot(cross(b - a, p - a), n) < 0)
            inside = false;
    }
    if (inside)
        return std::fabs(dot(p - v[0], n));
    double best = 1e30;
    for (size_t i = 0; i < count; ++i)
        best = std::min(best, distanceToSegment(p, v[i], v[(i + 1) % count]));
    return best;
}

// Samples from inclusive to exclusive: 0 to 1 with step 0.3 tests 0, 0.3, 0.6 and 0.9. The step
// must be positive.
ClearanceResult pathClearance(const std::vector<FlightNode>& nodes, const SceneModel& scene, double from, double to,
                              double step)
{
    ClearanceResult result;
    std::vector<Bounded> faces = boundFaces(scene);
    int samples = int(std::ceil((to - from) / step));
    for (int i = 0; i < samples; ++i) {
        double t = from + i * step;
        if (t >= to)
            break;
        Vec3 p = evaluatePath(nodes, t / PATH_NODE_SECONDS).positionVec();
        for (const Bounded& b : faces) {
            // The distance to the sphere is a lower bound for the face. With centre 10 away,
            // radius 3 and best 6, 7 cannot improve on it.
            if ((p - b.centre).length() - b.radius >= result.distance)
                continue;
            double d = distanceToFace(p, *b.face);
            if (d < result.distance) {
                result.distance = d;
                result.time = t;
                result.face = b.face;
            }
        }
    }
    return result;
}

ClearanceResult flightClearance(const std::vector<FlightNode>& nodes, const SceneModel& level, const SceneModel& sky,
                                double step)
{
    ClearanceResult a = pathClearance(nodes, level, 0, timeline::SKY, step);
    ClearanceResult b = pathClearance(nodes, sky, timeline::SKY, timeline::CREDITS, step);
    return a.distance <= b.distance ? a : b;
}

double viewDepth(const std::vector<FlightNode>& nodes, const RayCaster& level, const RayCaster& sky, double time)
{
    const FlightNode n = evaluatePath(nodes, time / PATH_NODE_SECONDS);
    const RayCaster& scene = time < timeline::SKY ? level : sky;
    RayHit hit;
    if (!scene.cast(n.positionVec(), lookDirection(n.angles[0], n.angles[1]), layout::FAR_PLANE, hit))
        return VIEW_DEPTH_OPEN;
    return hit.t;
}

std::vector<ShallowView> shallowViews(const std::vector<FlightNode>& nodes, const RayCaster& level,
                                      const RayCaster& sky, const std::vector<TimeSpan>& closePasses, double from,
                                      double to, double step)
{
    std::vector<ShallowView> found;
    ShallowView current;
    bool open = false;
    // Ends the current run, if one is open. Each sample stands for one step, so samples 2.0 to 2.3
    // at step 0.1 count as 0.4 seconds.
    const auto close = [&]() {
        current.seconds = current.to - current.from + step;
        if (open && current.seconds > VIEW_DEPTH_MAX_SECONDS + 1e-9)
            found.push_back(current);
        open = false;
    };
    // The small subtraction stops rounding in the division from adding an extra sample at the end.
    const int samples = int(std::ceil((to - from) / step - 1e-9));
    for (int i = 0; i < samples; ++i) {
        const double t = from + i * step;
        const bool intended = std::any_of(closePasses.begin(), closePasses.end(),
                                          [t](const TimeSpan& s) { return t >= s.from && t <= s.to; });
        // An intended close pass counts as open view, so it also splits a shallow run around it.
        const double depth = intended ? VIEW_DEPTH_OPEN : viewDepth(nodes, level, sky, t);
        if (depth >= VIEW_DEPTH_MIN) {
            close();
            continue;
        }
        if (!open) {
            current = ShallowView{t, t, 0, depth};
            open = true;
        }
        current.to = t;
        current.nearest = std::min(current.nearest, depth);
    }
    // A run still shallow at the last sample has no deeper sample to end it.
    close();
    return found;
}
