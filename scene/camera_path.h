// CameraPath: key nodes (position and angles) read from a binary path file and evaluated with a
// cubic through four neighbouring nodes per channel, angles turning the short way.
#pragma once

#include <cstdint>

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

    // File: node count (unsigned 32-bit little-endian), then 24 bytes per node (six
    // little-endian floats). Replaces the nodes. False when the file cannot be opened or is
    // not a regular file (a pipe in its place is refused without waiting), holds no node, or
    // is shorter than its count (the complete nodes it holds are kept); error() says which.
    bool load(const char* path);
    // Why the last load returned false, in a few words; empty after a success.
    const char* error() const { return error_; }

    // The path at parameter u, one unit per node interval. An empty path gives the origin
    // with zero angles.
    PathNode evaluate(float u) const;

private:
    char error_[96] = "";
};
