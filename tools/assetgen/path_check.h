// Checks of the camera flight against the geometry it flies through: the smallest
// distance from the spline to any polygon the program draws at that time (level before
// 80 s, sky after), sampled finely along the program's own evaluation; and the depth of
// the view, so the camera never stares at a nearby wall for long outside its close passes.
#pragma once

#include <vector>

#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/ray_caster.h"
#include "tools/assetgen/scene_model.h"

// Distance from p to a convex planar face.
double distanceToFace(const Vec3& p, const Face& face);

struct ClearanceResult {
    double distance = 1e30;  // smallest distance found
    double time = 0;         // where along the timeline (seconds)
    const Face* face = nullptr;
};

// Samples the flight every `step` seconds from `from` to `to` (exclusive) against the
// faces the program keeps of `scene`.
ClearanceResult pathClearance(const std::vector<FlightNode>& nodes, const SceneModel& scene, double from, double to,
                              double step);

// The whole flight: the level until the sky time, the sky until the credits.
ClearanceResult flightClearance(const std::vector<FlightNode>& nodes, const SceneModel& level, const SceneModel& sky,
                                double step = 0.01);

// The clearance the generator demands of its own path, in world units.
constexpr double PATH_CLEARANCE = 60;

// How far the camera sees straight ahead: the distance along its look direction to the
// first polygon of the scene it is in at that time, or VIEW_DEPTH_OPEN when there is none
// (the sky).
constexpr double VIEW_DEPTH_OPEN = 1e30;
double viewDepth(const std::vector<FlightNode>& nodes, const RayCaster& level, const RayCaster& sky, double time);

// A stretch of the flight whose view stays shallower than the limit.
struct ShallowView {
    double from = 0, to = 0;  // the first and last sample (seconds)
    double seconds = 0;       // the time its samples stand for (one step each)
    double nearest = 0;       // the smallest depth in it
};

// The view depth the flight keeps outside its close passes: samples every VIEW_DEPTH_STEP
// seconds may be nearer than VIEW_DEPTH_MIN for at most VIEW_DEPTH_MAX_SECONDS in a row.
constexpr double VIEW_DEPTH_STEP = 0.1;
constexpr double VIEW_DEPTH_MIN = 800;
constexpr double VIEW_DEPTH_MAX_SECONDS = 0.25;

// Stretches from `from` to `to` (exclusive) that break the rule, sampled every `step`
// seconds; samples inside one of the close passes never count.
std::vector<ShallowView> shallowViews(const std::vector<FlightNode>& nodes, const RayCaster& level,
                                      const RayCaster& sky, const std::vector<TimeSpan>& closePasses, double from,
                                      double to, double step = VIEW_DEPTH_STEP);
