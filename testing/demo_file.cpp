// Camera demo files (see demo_file.h).
#include "testing/demo_file.h"

#include "framework/little_endian.h"

namespace fixtures {

// Appends five floats per record with no count in front, so only the length tells how many records
// there are.
std::vector<uint8_t> demoFile(const std::vector<DemoRecord>& records)
{
    std::vector<uint8_t> bytes;
    for (const DemoRecord& r : records)
        for (float v : {r.x, r.y, r.z, r.pitch, r.yaw})
            littleendian::appendLEFloat(bytes, v);
    return bytes;
}

}  // namespace fixtures
