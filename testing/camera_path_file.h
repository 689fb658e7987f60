// Camera path files as the demo reads them: a little-endian 32-bit node count, then each
// node's position and angles as six little-endian floats.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/camera_path.h"

namespace fixtures {

// The count of nodes, then the nodes.
std::vector<uint8_t> cameraPathFile(const std::vector<PathNode>& nodes);

}  // namespace fixtures
