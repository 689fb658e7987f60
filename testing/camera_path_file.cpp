// Camera path files (see camera_path_file.h).
#include "testing/camera_path_file.h"

#include "framework/little_endian.h"

namespace fixtures {

// Writes the count and then 24 bytes per node, so two nodes give 4 + 2 * 24 = 52 bytes and an
// empty list just the zero count.
std::vector<uint8_t> cameraPathFile(const std::vector<PathNode>& nodes)
{
    std::vector<uint8_t> bytes;
    littleendian::appendLE32(bytes, static_cast<uint32_t>(nodes.size()));
    for (const PathNode& n : nodes)
        for (float v : {n.position.x, n.position.y, n.position.z, n.angles.x, n.angles.y, n.angles.z})
            littleendian::appendLEFloat(bytes, v);
    return bytes;
}

}  // namespace fixtures
