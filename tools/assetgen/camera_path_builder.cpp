// Key nodes of the flight and the program's spline. The times follow the demo's
// timeline: the cavern until 68 s, the white hall and the shaft until 80 s, the sky scene
// until 107 s, then the camera rests under the credits.
#include "tools/assetgen/camera_path_builder.h"

#include <cmath>

#include "testing/camera_path_file.h"
#include "testing/whole_file.h"

namespace {

struct Key {
    Vec3 position;
    Vec3 target;  // the point looked at
};

// Node i is time 2i seconds.
const Key KEYS[] = {
    // 0-10 s: high in the south-east, sinking west over the lake towards the red dome.
    {{2900, 1250, 2500}, {-1300, 200, 1300}},
    {{2480, 1090, 2600}, {-1300, 200, 1350}},
    {{2040, 900, 2650}, {-1250, 250, 1400}},
    {{1600, 700, 2640}, {-1250, 250, 1500}},
    {{1150, 500, 2600}, {-1300, 250, 1700}},
    {{700, 330, 2550}, {-1300, 300, 1800}},
    // 10-20 s: low over the lava inside the haze, between the islands, to the fire pit.
    {{280, 230, 2500}, {-1220, 350, 1600}},
    {{-120, 190, 2480}, {-1220, 350, 1400}},
    {{-480, 180, 2470}, {-1220, 400, 1300}},
    {{-820, 260, 2460}, {-1220, 450, 1200}},
    // 20-30 s: half way round the fire as it erupts, via the west.
    {{-1150, 520, 2440}, {-1220, 600, 1140}},
    {{-1797, 580, 2192}, {-1220, 650, 1140}},
    {{-2196, 620, 1542}, {-1220, 700, 1140}},
    {{-2196, 640, 738}, {-1220, 700, 1140}},
    {{-1797, 650, 88}, {-1220, 650, 1140}},
    {{-1150, 660, -160}, {-600, 700, 500}},
    // 30-46 s: east past brazier 2 and brazier 1 to brazier 3 at the east wall.
    {{-550, 760, -420}, {780, 930, -60}},
    {{100, 880, -600}, {780, 930, -60}},
    {{750, 1000, -620}, {900, 900, -60}},
    {{1350, 950, -500}, {1920, 640, 160}},
    {{1950, 850, -350}, {1920, 640, 160}},
    {{2600, 720, -480}, {3930, 420, -325}},
    {{3200, 600, -600}, {3930, 420, -325}},
    // 46-58 s: past the brazier, turning round, back west past the vent.
    {{3580, 520, -200}, {3930, 420, -325}},
    {{3400, 580, 250}, {2200, 700, -700}},
    {{3250, 640, 900}, {1912, 450, 897}},
    {{2650, 700, 1250}, {1912, 450, 897}},
    {{2050, 760, 1400}, {1912, 450, 897}},
    {{1400, 820, 1150}, {600, 700, 600}},
    // 58-68 s: west along the middle, past the fire, to the hall's archway.
    {{800, 880, 800}, {-1220, 600, 1140}},
    {{150, 920, 500}, {-1220, 600, 1140}},
    {{-500, 920, 300}, {-2650, 700, 0}},
    {{-1150, 850, 150}, {-2650, 650, 0}},
    {{-1800, 750, 50}, {-2900, 650, 0}},
    // 68-80 s: into the white hall between the torches, then past the light column on its
    // south side, looking up at it against the dark vault, and up the shaft into the flash.
    {{-2480, 660, 0}, {-3500, 800, 0}},
    {{-2960, 650, -60}, {-3500, 1300, 0}},
    {{-3120, 680, -380}, {-3450, 1800, 0}},
    {{-3300, 720, -560}, {-3450, 2000, 0}},
    {{-3620, 800, -330}, {-3470, 2600, -80}},
    {{-3540, 1800, -80}, {-3500, 3000, -20}},
    // 80-107 s: the sky scene, below the basin, round it, low over the water, under it.
    {{-3500, 2850, 0}, {-2000, 3500, 0}},
    {{-3250, 3150, -550}, {-2000, 3650, 0}},
    {{-2850, 3450, -1050}, {-2000, 3750, 0}},
    {{-2250, 3700, -1300}, {-2000, 3800, 0}},
    {{-1600, 3920, -950}, {-2000, 3800, 0}},
    {{-1850, 3900, -560}, {-2050, 3780, 300}},
    {{-2000, 3885, -100}, {-2100, 3750, 700}},
    {{-2150, 3890, 400}, {-2550, 3950, 950}},
    {{-2250, 3950, 800}, {-2000, 3800, 0}},
    {{-2500, 3750, 1250}, {-2000, 3450, 0}},
    {{-3000, 3450, 850}, {-2000, 3400, 0}},
    {{-3150, 3500, -200}, {-2000, 3500, -200}},
    {{-2800, 3800, -1000}, {-2000, 3750, 0}},
    {{-2200, 4150, -1400}, {-2000, 3800, 0}},
};

constexpr int KEY_COUNT = sizeof KEYS / sizeof KEYS[0];
constexpr int NODE_COUNT = 57;  // 0 … 112 s; the nodes after the last key rest there

double unwrapNear(double angle, double reference)
{
    while (angle - reference > PI)
        angle -= 2 * PI;
    while (reference - angle > PI)
        angle += 2 * PI;
    return angle;
}

}  // namespace

std::vector<TimeSpan> intendedClosePasses()
{
    return {
        {35.2, 36.0},    // brazier 2 on its spire
        {38.3, 40.2},    // brazier 1 over its island
        {44.0, 46.6},    // brazier 3 in its alcove in the east wall
        {52.4, 54.1},    // the vent's chimney
        {78.5, 80.0},    // up the shaft into the flash, its walls all round
        {82.5, 87.4},    // under the sky basin
        {91.0, 92.6},    // over the basin's rim, low over the water
        {96.2, 97.8},    // along the rim's arches
        {102.2, 104.3},  // over the rim again, rising
    };
}

Vec3 lookDirection(double pitch, double yaw)
{
    return Vec3(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

std::vector<FlightNode> buildCameraPath()
{
    std::vector<double> pitch(KEY_COUNT), yaw(KEY_COUNT);
    for (int i = 0; i < KEY_COUNT; ++i) {
        Vec3 d = (KEYS[i].target - KEYS[i].position).normalized();
        pitch[i] = std::asin(-d.y);
        double y = std::atan2(-d.x, d.z);
        yaw[i] = i == 0 ? y : unwrapNear(y, yaw[i - 1]);
    }
    std::vector<FlightNode> nodes(NODE_COUNT);
    for (int i = 0; i < NODE_COUNT; ++i) {
        int k = i < KEY_COUNT ? i : KEY_COUNT - 1;
        // Bank gently into turns: positive roll leans the camera left, and a growing yaw
        // turns it left.
        double roll = 0;
        if (i < KEY_COUNT && k > 0 && k + 1 < KEY_COUNT) {
            double turn = yaw[k + 1] - yaw[k - 1];
            roll = std::fmax(-0.18, std::fmin(0.18, 0.22 * turn));
        }
        FlightNode& n = nodes[i];
        n.position[0] = float(KEYS[k].position.x);
        n.position[1] = float(KEYS[k].position.y);
        n.position[2] = float(KEYS[k].position.z);
        n.angles[0] = float(pitch[k]);
        n.angles[1] = float(yaw[k]);
        n.angles[2] = float(roll);
    }
    return nodes;
}

FlightNode evaluatePath(const std::vector<FlightNode>& nodes, double u)
{
    FlightNode out{};
    int count = int(nodes.size());
    if (count == 0)
        return out;
    // Outside the path the clamped program holds the end nodes.
    u = std::fmax(0.0, std::fmin(double(count - 1), u));
    int k = int(std::floor(u));
    float f = float(u - k);
    auto node = [&](int i) -> const FlightNode& { return nodes[i < 0 ? 0 : (i >= count ? count - 1 : i)]; };
    const FlightNode* p[4] = {&node(k - 1), &node(k), &node(k + 1), &node(k + 2)};
    auto cubic = [f](float p0, float p1, float p2, float p3) {
        float a = p3 - p2 - p0 + p1;
        float b = p0 - p1 - a;
        float c = p2 - p0;
        return ((a * f + b) * f + c) * f + p1;
    };
    for (int c = 0; c < 3; ++c)
        out.position[c] = cubic(p[0]->position[c], p[1]->position[c], p[2]->position[c], p[3]->position[c]);
    const float pi = 3.1415927f, twoPi = 6.2831855f;
    for (int c = 0; c < 3; ++c) {
        float a[4] = {p[0]->angles[c], p[1]->angles[c], p[2]->angles[c], p[3]->angles[c]};
        for (int j = 1; j < 4; ++j) {
            while (a[j] - a[j - 1] > pi)
                a[j] -= twoPi;
            while (a[j - 1] - a[j] > pi)
                a[j] += twoPi;
        }
        out.angles[c] = cubic(a[0], a[1], a[2], a[3]);
    }
    return out;
}

std::vector<unsigned char> encodePath(const std::vector<FlightNode>& nodes)
{
    std::vector<PathNode> file;
    file.reserve(nodes.size());
    for (const FlightNode& n : nodes)
        file.push_back(
            {Vector3(n.position[0], n.position[1], n.position[2]), Vector3(n.angles[0], n.angles[1], n.angles[2])});
    return fixtures::cameraPathFile(file);
}

bool savePath(const std::vector<FlightNode>& nodes, const std::string& path)
{
    return fixtures::writeFile(path, encodePath(nodes));
}
