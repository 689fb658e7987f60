// Checks of the camera flight against the geometry it flies through: the smallest
// distance from the spline to any polygon the program draws at that time (level before
// 80 s, sky after), sampled finely along the program's own evaluation.
#pragma once

#include <vector>

#include "tools/assetgen/camera_path_builder.h"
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
