// Camera demo files as the recorder writes them: 20-byte records of position x, y, z,
// pitch and yaw as little-endian floats, one after another.
#pragma once

#include <cstdint>
#include <vector>

#include "app/demo_recorder.h"

namespace fixtures {

std::vector<uint8_t> demoFile(const std::vector<DemoRecord>& records);

}  // namespace fixtures
