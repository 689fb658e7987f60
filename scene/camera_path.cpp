// Camera path file reading and the cubic evaluation with doubled tangents.
#include "scene/camera_path.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/file_problem.h"
#include "framework/little_endian.h"
#include "framework/regular_file.h"

namespace {

const float PI = 3.1415927f;
const float TWO_PI = 6.2831855f;
const size_t NODE_BYTES = 24;

uint32_t readU32(const unsigned char* b) { return littleendian::getLE32(b); }
float readF32(const unsigned char* b) { return littleendian::getLEFloat(b); }

// Hermite segment from p1 (f = 0) to p2 (f = 1) with end tangents p2 − p0 and p3 − p1.
float cubic(float p0, float p1, float p2, float p3, float f)
{
    const float a = p3 - p2 - p0 + p1;
    const float b = p0 - p1 - a;
    const float c = p2 - p0;
    return ((a * f + b) * f + c) * f + p1;
}

// Moves angle by whole turns until it lies within π of reference. Far-off values (a corrupt
// file) are first brought near in one step, so the loops stay short whatever the input.
float unwrapAgainst(float reference, float angle)
{
    if (std::fabs(angle - reference) > 64.0f * TWO_PI)
        angle -= std::round((angle - reference) / TWO_PI) * TWO_PI;
    for (int guard = 0; angle - reference > PI && guard < 256; ++guard)
        angle -= TWO_PI;
    for (int guard = 0; reference - angle > PI && guard < 256; ++guard)
        angle += TWO_PI;
    return angle;
}

// Each angle is unwrapped against the one before it (already unwrapped) and not reduced
// afterwards, so the result may leave −π … π.
float angleCubic(float a0, float a1, float a2, float a3, float f)
{
    a1 = unwrapAgainst(a0, a1);
    a2 = unwrapAgainst(a1, a2);
    a3 = unwrapAgainst(a2, a3);
    return cubic(a0, a1, a2, a3, f);
}

// Empty when every number of the node is finite and within the path's limits; otherwise
// what is wrong with it.
std::string nodeProblem(const PathNode& node)
{
    const float values[6] = {node.position.x, node.position.y, node.position.z,
                             node.angles.x,   node.angles.y,   node.angles.z};
    for (int k = 0; k < 6; ++k) {
        const bool position = k < 3;
        const char* what = position ? "a position" : "an angle";
        const float limit = position ? CameraPath::MAX_POSITION : CameraPath::MAX_ANGLE;
        if (!std::isfinite(values[k]))
            return std::string(what) + " that is not a finite number";
        if (std::fabs(values[k]) > limit) {
            char text[96];
            std::snprintf(text, sizeof text, " beyond ±%.0f %s", limit,
                          position ? "units, farther than any path goes" : "radians, more than any path turns");
            return what + std::string(text);
        }
    }
    return std::string();
}

int nodeIndex(long long i, int count, bool clamp)
{
    if (clamp)
        return i < 0 ? 0 : (i >= count ? count - 1 : static_cast<int>(i));
    long long m = i % count;
    if (m < 0)
        m += count;
    return static_cast<int>(m);
}

}  // namespace

bool CameraPath::load(const char* path)
{
    nodes.clear();
    error_.clear();
    FILE* file = openRegularStream(path);
    if (!file) {
        const char* problem = fileProblem(path);
        error_ = problem ? problem : "cannot be opened";
        return false;
    }
    unsigned char bytes[NODE_BYTES];
    uint32_t count = 0;
    if (std::fread(bytes, 1, 4, file) == 4) {
        // The count only bounds the reading; the list grows with the nodes actually present.
        count = readU32(bytes);
        for (uint32_t i = 0; i < count && std::fread(bytes, 1, NODE_BYTES, file) == NODE_BYTES; ++i) {
            PathNode node;
            node.position = {readF32(bytes), readF32(bytes + 4), readF32(bytes + 8)};
            node.angles = {readF32(bytes + 12), readF32(bytes + 16), readF32(bytes + 20)};
            const std::string problem = nodeProblem(node);
            if (!problem.empty()) {
                error_ = "node " + std::to_string(i) + " (at byte " + std::to_string(4 + NODE_BYTES * i) + ") holds " +
                         problem;
                break;
            }
            if (nodes.add(node) < 0) {
                error_ = "out of memory reading it at node " + std::to_string(i);
                break;
            }
        }
    }
    std::fclose(file);
    if (!error_.empty())
        return false;
    if (nodes.count == 0)
        error_ = "holds no camera node";
    else if (static_cast<uint32_t>(nodes.count) < count)
        error_ = "cut short (" + std::to_string(nodes.count) + " of the " + std::to_string(count) + " nodes it counts)";
    return error_.empty();
}

PathNode CameraPath::evaluate(float u) const
{
    PathNode result;
    const int n = nodes.count;
    if (n == 0)
        return result;

    // A clamped path holds its end nodes outside 0 … N − 1; the cubic alone would still move
    // there, since only some of its four indices are clamped in the last interval. Far
    // outside any path the parameter is pinned, which keeps the integer part in range.
    double uu = std::isnan(u) ? 0.0 : std::fmax(-1e9, std::fmin(1e9, static_cast<double>(u)));
    if (clamp)
        uu = std::fmax(0.0, std::fmin(static_cast<double>(n - 1), uu));
    const long long k = static_cast<long long>(std::floor(uu));
    const float f = static_cast<float>(uu - static_cast<double>(k));
    const PathNode& n0 = nodes[nodeIndex(k - 1, n, clamp)];
    const PathNode& n1 = nodes[nodeIndex(k, n, clamp)];
    const PathNode& n2 = nodes[nodeIndex(k + 1, n, clamp)];
    const PathNode& n3 = nodes[nodeIndex(k + 2, n, clamp)];

    result.position = {cubic(n0.position.x, n1.position.x, n2.position.x, n3.position.x, f),
                       cubic(n0.position.y, n1.position.y, n2.position.y, n3.position.y, f),
                       cubic(n0.position.z, n1.position.z, n2.position.z, n3.position.z, f)};
    result.angles = {angleCubic(n0.angles.x, n1.angles.x, n2.angles.x, n3.angles.x, f),
                     angleCubic(n0.angles.y, n1.angles.y, n2.angles.y, n3.angles.y, f),
                     angleCubic(n0.angles.z, n1.angles.z, n2.angles.z, n3.angles.z, f)};
    return result;
}
