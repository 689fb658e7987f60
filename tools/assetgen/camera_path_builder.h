// The camera flight (Path.pth): one key node every two seconds, placed by hand round the
// level and the sky scene, with angles aimed at what the camera looks at. The evaluation
// here is the program's own spline (a cubic through four nodes with doubled tangents,
// clamped ends, unwrapped angles), so the path can be checked exactly as it will be flown.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/vec3.h"

struct FlightNode {
    float position[3];
    float angles[3];  // pitch, yaw, roll in radians

    Vec3 positionVec() const { return Vec3(position[0], position[1], position[2]); }
};

constexpr double PATH_NODE_SECONDS = 2.0;

std::vector<FlightNode> buildCameraPath();

// A stretch of the timeline, in seconds.
struct TimeSpan {
    double from, to;
};

// Where the flight means to pass close to something with it in view (a brazier's flame,
// the torches, the walls of the shaft it climbs): the view-depth rule does not apply there.
std::vector<TimeSpan> intendedClosePasses();

// The program's evaluation at parameter u (one unit per node interval), clamped.
FlightNode evaluatePath(const std::vector<FlightNode>& nodes, double u);

// The look direction of the view convention: (-sin yaw·cos pitch, -sin pitch, cos yaw·cos pitch).
Vec3 lookDirection(double pitch, double yaw);

// The binary file the program reads (testing/camera_path_file.h makes it).
std::vector<unsigned char> encodePath(const std::vector<FlightNode>& nodes);
bool savePath(const std::vector<FlightNode>& nodes, const std::string& path);
