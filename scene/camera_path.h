// CameraPath: key nodes (position and angles) read from a binary path file and evaluated with a
// cubic through four neighbouring nodes per channel, angles turning the short way.
#pragma once

#include <cstdint>
#include <string>

#include "framework/grow_array.h"
#include "framework/vector_math.h"

// A key node, and the value an evaluation returns: six 32-bit floats.
struct PathNode {
    Vector3 position;  // world frame, y up
    Vector3 angles;    // radians: pitch, yaw, roll
};

class CameraPath {
public:
    GrowArray<PathNode> nodes;
    bool clamp = false;  // true: indices past the ends clamp; false: the list wraps around

    // Limits no real path comes near: positions within ±MAX_POSITION units, angles within
    // ±MAX_ANGLE radians.
    static constexpr float MAX_POSITION = 1e7f;
    static constexpr float MAX_ANGLE = 1e4f;

    // File: node count (unsigned 32-bit little-endian), then 24 bytes per node (six
    // little-endian floats). Replaces the nodes. False when the file cannot be opened or is
    // not a regular file (a pipe in its place is refused without waiting), holds no node, is
    // shorter than its count, holds a number that is not finite or lies beyond the limits,
    // or there is no memory for it (the nodes before the fault are kept); error() says which,
    // with the node where it lies.
    bool load(const char* path);
    // Why the last load returned false, in a few words; empty after a success.
    const char* error() const { return error_.c_str(); }

    // The path at parameter u, one unit per node interval. An empty path gives the origin
    // with zero angles.
    PathNode evaluate(float u) const;

private:
    std::string error_;
};
