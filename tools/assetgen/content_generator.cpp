// Runs the generation steps in order and reports each on standard error. A step that
// fails (a file that cannot be written, a self-check that does not hold) fails the run,
// so a build never stages content the demo cannot use.
#include "tools/assetgen/content_generator.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/level_builder.h"
#include "tools/assetgen/path_check.h"
#include "tools/assetgen/scene_model.h"
#include "tools/assetgen/sky_builder.h"
#include "tools/assetgen/t3d_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool wanted(const ContentOptions& o, const char* part) { return o.only.empty() || o.only == part; }

// Every face must be one the program can draw: convex, planar, three corners or more.
bool checkFaces(const SceneModel& model, const char* what)
{
    int bad = 0;
    for (const Brush& brush : model.brushes) {
        for (const Face& face : brush.faces) {
            if (const char* problem = faceProblem(face)) {
                if (bad < 5) std::fprintf(stderr, "assetgen: %s: brush %s: %s\n", what, brush.name.c_str(), problem);
                ++bad;
            }
        }
    }
    return bad == 0;
}

bool writeScene(const SceneModel& model, const char* what, const std::string& mapName,
                const std::string& path)
{
    if (!checkFaces(model, what)) return false;
    if (!saveT3D(model, mapName, path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "assetgen: %s: %zu polygons -> %s\n", what, model.keptFaces().size(), path.c_str());
    return true;
}

} // namespace

bool makeDirectories(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool generateContent(const ContentOptions& options)
{
    Clock::time_point start = Clock::now();
    if (!makeDirectories(options.binDir) || !makeDirectories(options.texturesDir)) {
        std::fprintf(stderr, "assetgen: cannot create the output folders\n");
        return false;
    }
    const std::string bin = options.binDir + "/";
    bool ok = true;

    SceneModel level = buildLevel();
    SceneModel sky = buildSky();
    if (wanted(options, "level")) ok = writeScene(level, "level", "ZivoVeve", bin + "ZivoVeve.t3d") && ok;
    if (wanted(options, "sky")) ok = writeScene(sky, "sky", "Sky", bin + "Sky.t3d") && ok;
    if (wanted(options, "path")) {
        Clock::time_point t0 = Clock::now();
        std::vector<PathNode> nodes = buildCameraPath();
        ClearanceResult clear = flightClearance(nodes, level, sky);
        if (clear.distance < PATH_CLEARANCE) {
            std::fprintf(stderr,
                         "assetgen: path: the camera comes within %.1f units of a polygon at %.2f s "
                         "(needs %.0f)\n",
                         clear.distance, clear.time, PATH_CLEARANCE);
            ok = false;
        }
        if (!savePath(nodes, bin + "Path.pth")) {
            std::fprintf(stderr, "assetgen: cannot write %sPath.pth\n", bin.c_str());
            ok = false;
        }
        std::fprintf(stderr, "assetgen: path: %zu nodes, clearance %.0f units (%.1f s)\n",
                     nodes.size(), clear.distance, secondsSince(t0));
    }
    std::fprintf(stderr, "assetgen: %s in %.1f s\n", ok ? "done" : "FAILED", secondsSince(start));
    return ok;
}
