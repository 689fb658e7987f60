// Fuzz target for the camera path file: the input is loaded from disk, must give exactly
// the complete nodes it holds up to the first that holds a number no path has (never more
// than its count says) and be accepted only when it holds all it counts and none such, and
// the path is then evaluated, wrapped and clamped, at parameters inside, outside and far
// outside it.
#include <cmath>
#include <limits>

#include "framework/little_endian.h"
#include "fuzz/fuzz_support.h"
#include "scene/camera_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::scratchFile("in.pth");
    FUZZ_CHECK(fuzzsupport::writeFile(path, data, size));
    CameraPath camera;
    const bool loaded = camera.load(path.c_str());

    size_t whole = 0, expected = 0;
    uint32_t count = 0;
    bool wild = false;
    if (size >= 4) {
        count = littleendian::getLE32(data);
        whole = (size - 4) / 24;
        if (count < whole)
            whole = count;
    }
    for (; expected < whole && !wild; ++expected) {
        for (int k = 0; k < 6 && !wild; ++k) {
            const float v = littleendian::getLEFloat(data + 4 + 24 * expected + 4 * k);
            wild = !std::isfinite(v) || std::fabs(v) > (k < 3 ? CameraPath::MAX_POSITION : CameraPath::MAX_ANGLE);
        }
        if (wild)
            break;
    }
    FUZZ_CHECK(static_cast<size_t>(camera.nodes.count) == expected);
    FUZZ_CHECK(loaded == (!wild && expected > 0 && expected == count));

    // Nodes of ordinary size give an ordinary camera wherever the path is evaluated.
    bool ordinary = true;
    for (const PathNode& node : camera.nodes) {
        const float values[6] = {node.position.x, node.position.y, node.position.z,
                                 node.angles.x,   node.angles.y,   node.angles.z};
        for (float v : values)
            ordinary = ordinary && std::fabs(v) <= 1e6f;
    }

    const float n = static_cast<float>(camera.nodes.count);
    const float parameters[] = {0.0f,
                                0.5f,
                                n - 1.0f,
                                n - 0.25f,
                                n + 3.7f,
                                -2.5f,
                                1e12f,
                                -1e12f,
                                std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    for (int clamp = 0; clamp < 2; ++clamp) {
        camera.clamp = clamp != 0;
        for (float u : parameters) {
            const PathNode at = camera.evaluate(u);
            if (ordinary) {
                const float values[6] = {at.position.x, at.position.y, at.position.z,
                                         at.angles.x,   at.angles.y,   at.angles.z};
                for (float v : values)
                    FUZZ_CHECK(std::isfinite(v));
            }
        }
    }
    return 0;
}
