// assetpreview: an offline look at the generated content without the program.
//   assetpreview map OUT.ppm            top-down map of the level with the flight drawn
//   assetpreview view T OUT.ppm [W H]   software rendering of the camera's view at time T
//   assetpreview report                 clearance of each path interval, shallow views, holes
//   assetpreview depths                 the view depth every 0.1 s
// The renderer follows the program's rules where they shape the picture: the view
// matrix, the colour rule, the fog volumes by thickness, the phases of the timeline.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/show_timeline.h"
#include "framework/atomic_file.h"
#include "platform/program_main.h"
#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/level_builder.h"
#include "tools/assetgen/path_check.h"
#include "tools/assetgen/preview_renderer.h"
#include "tools/assetgen/ray_caster.h"
#include "tools/assetgen/sky_builder.h"

namespace {

// Builds the level, the sky and the camera path in memory, then prints measurements of the flight
// or renders one picture to a PPM file. run picks the mode from the first argument, and each mode
// builds the models it needs, so the modes share no state. report and depths print text, while map
// and view fill an RGB buffer that writePPM puts on disk. The exit status is 0 on success, 1 when
// the picture can't be written and 2 when the arguments fit no mode.
bool writePPM(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb)
{
    AtomicFile file(path.c_str());
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    // commit is reached only after both writes succeed; a failed write returns false without it.
    return file.write(header.data(), header.size()) && file.write(rgb.data(), rgb.size()) && file.commit();
}

// Finds the brush by the address of the face, not its content, so f must point into the brushes of
// one of these models. The returned text belongs to that brush and lives no longer than its model;
// a face in neither model gives "?".
const char* brushOf(const SceneModel& a, const SceneModel& b, const Face* f)
{
    for (const SceneModel* m : {&a, &b})
        for (const Brush& br : m->brushes)
            for (const Face& face : br.faces)
                if (&face == f)
                    return br.name.c_str();
    return "?";
}

int report()
{
    SceneModel level = buildLevel(), sky = buildSky();
    std::vector<FlightNode> nodes = buildCameraPath();
    // 54 intervals of 2 s cover 0 to 108 s. nodes[i] is read for each, so the path needs at least
    // 54 nodes.
    for (int i = 0; i < 54; ++i) {
        double from = 2.0 * i, to = from + 2;
        const SceneModel& scene = from < timeline::SKY ? level : sky;
        ClearanceResult r = pathClearance(nodes, scene, from, to, 0.01);
        const FlightNode& n = nodes[i];
        double speed = 0;
        // evaluatePath counts in nodes, hence seconds divided by 2. The speed is the largest of 20
        // chords of 0.1 s: for i = 3 they run from 6.0-6.1 s to 7.9-8.0 s.
        for (int k = 0; k < 20; ++k) {
            Vec3 a = evaluatePath(nodes, (from + 0.1 * k) / 2).positionVec();
            Vec3 b = evaluatePath(nodes, (from + 0.1 * k + 0.1) / 2).positionVec();
            speed = std::max(speed, (b - a).length() / 0.1);
        }
        std::printf("%5.0f s  node (%6.0f %5.0f %6.0f)  clearance %6.0f at %6.2f s  max speed %5.0f%s\n", from,
                    n.position[0], n.position[1], n.position[2], r.distance, r.time, speed,
                    r.distance < PATH_CLEARANCE ? "   <-- too close" : "");
        if (r.face && r.distance < PATH_CLEARANCE) {
            Vec3 c = r.face->centroid();
            std::printf("          face %s of %s centre (%.0f %.0f %.0f)\n", r.face->texture,
                        brushOf(level, sky, r.face), c.x, c.y, c.z);
        }
    }
    PreviewScenes scenes(level, sky);
    for (const ShallowView& v :
         shallowViews(nodes, scenes.levelCaster, scenes.skyCaster, intendedClosePasses(), 0, timeline::CREDITS))
        std::printf("%6.1f - %5.1f s: the view is shallower than %.0f for %.1f s (nearest %.0f)\n", v.from, v.to,
                    VIEW_DEPTH_MIN, v.seconds, v.nearest);
    // Probes one frame per second with 64 x 48 = 3072 rays; a frame without holes prints nothing.
    for (double t = 0; t < timeline::CREDITS; t += 1.0) {
        ViewHoles holes = countViewHoles(scenes, nodes, t, 64, 48);
        if (holes.missed + holes.backFaces > 0)
            std::printf("%6.1f s: %d rays see nothing, %d see a back face first (%s at %.0f %.0f %.0f)\n", t,
                        holes.missed, holes.backFaces,
                        holes.firstBackFace ? brushOf(level, sky, holes.firstBackFace) : "-", holes.firstBackPoint.x,
                        holes.firstBackPoint.y, holes.firstBackPoint.z);
    }
    return 0;
}

}  // namespace

int depths()
{
    SceneModel level = buildLevel(), sky = buildSky();
    std::vector<FlightNode> nodes = buildCameraPath();
    PreviewScenes scenes(level, sky);
    for (double t = 0; t < timeline::CREDITS; t += VIEW_DEPTH_STEP) {
        double d = viewDepth(nodes, scenes.levelCaster, scenes.skyCaster, t);
        // An open view arrives as 1e30 and is printed as -1, which can't be mistaken for a
        // distance.
        std::printf("%6.1f %8.0f\n", t, d > 1e29 ? -1.0 : d);
    }
    return 0;
}

namespace {

int run(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "depths")
        return depths();
    // argc is tested before argv is read, and a mode with too few arguments falls through to the
    // usage text.
    if (argc >= 2 && std::string(argv[1]) == "report")
        return report();
    if (argc >= 3 && std::string(argv[1]) == "map") {
        SceneModel level = buildLevel();
        std::vector<unsigned char> rgb;
        int size = 1024;
        renderMap(level, buildCameraPath(), size, rgb);
        return writePPM(argv[2], size, size, rgb) ? 0 : 1;
    }
    if (argc >= 4 && std::string(argv[1]) == "view") {
        double t = std::atof(argv[2]);
        // W and H count only as a pair: "view 12 out.ppm 320" has argc 5 and still renders 640 x
        // 480.
        int w = argc >= 6 ? std::atoi(argv[4]) : 640, h = argc >= 6 ? std::atoi(argv[5]) : 480;
        SceneModel level = buildLevel(), sky = buildSky();
        // The textures and sky faces stay empty here, so the picture shows flat colours and the
        // sky gradient.
        PreviewScenes scenes(level, sky);
        std::vector<unsigned char> rgb;
        renderView(scenes, buildCameraPath(), t, w, h, rgb);
        return writePPM(argv[3], w, h, rgb) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: assetpreview map OUT.ppm | view T OUT.ppm [W H] | report | depths\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    return platform::runProgramMain("assetpreview", [&] { return run(argc, argv); });
}
