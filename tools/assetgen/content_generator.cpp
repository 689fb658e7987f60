// Runs the generation steps in order and reports each on standard error. A step that
// fails (a file that cannot be written, a self-check that does not hold) fails the run,
// so a build never stages content the demo cannot use.
#include "tools/assetgen/content_generator.h"
#include "demo/show_timeline.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include <thread>
#include <vector>

#include "image/image_data.h"
#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/dds_writer.h"
#include "tools/assetgen/demo_layout.h"
#include "tools/assetgen/font_builder.h"
#include "tools/assetgen/icon_builder.h"
#include "tools/assetgen/level_builder.h"
#include "tools/assetgen/music_synth.h"
#include "tools/assetgen/ogg_writer.h"
#include "tools/assetgen/path_check.h"
#include "tools/assetgen/preview_renderer.h"
#include "tools/assetgen/scene_model.h"
#include "tools/assetgen/sky_builder.h"
#include "tools/assetgen/t3d_writer.h"
#include "tools/assetgen/texture_synth.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time comes from the steady clock, so a change of the system time during a run does not
// distort the reported seconds.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool wanted(const ContentOptions& o, const char* part) { return o.only.empty() || o.only == part; }

// Every face must be one the program can draw: convex, planar, three corners or more.
bool checkFaces(const SceneModel& model, const char* what)
{
    // Counts the rejected faces over the whole model rather than stopping at the first; one is
    // enough for the result to be false.
    int bad = 0;
    for (const Brush& brush : model.brushes) {
        for (const Face& face : brush.faces) {
            if (const char* problem = faceProblem(face)) {
                // Only the first five problems are printed, so a mistake repeated over many faces
                // does not flood the log; the count still goes on.
                if (bad < 5)
                    std::fprintf(stderr, "assetgen: %s: brush %s: %s\n", what, brush.name.c_str(), problem);
                ++bad;
            }
        }
    }
    return bad == 0;
}

// The faces are checked before the file is opened for writing, so a model with a bad face writes
// no map in this call.
bool writeScene(const SceneModel& model, const char* what, const std::string& mapName, const std::string& path)
{
    if (!checkFaces(model, what))
        return false;
    if (!saveT3D(model, mapName, path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "assetgen: %s: %zu polygons -> %s\n", what, model.keptFaces().size(), path.c_str());
    return true;
}

// Texture files as the program's texture table names them.
struct SurfaceFile {
    const char* texture;
    const char* file;
};
// One table serves both writeTextures and removeOutputs: a row added here is synthesised, saved
// and also deleted after a failed run.
const SurfaceFile SURFACE_FILES[] = {
    {TEX_DIRT_SU, "Dirt_su.dds"}, {TEX_DIRT2A, "Dirt2a.dds"}, {TEX_LAVA_DIRT, "Lava-Dirt.dds"},
    {TEX_LAVA, "lava.dds"},       {TEX_CASWAL, "CasWAL.dds"},
};

// Cube faces and their files; -y is a PNG.
const char* const SKY_FILES[6] = {"sky_posx.jpg", "sky_negx.jpg", "sky_posy.jpg",
                                  "sky_negy.png", "sky_posz.jpg", "sky_negz.jpg"};

bool saveRgb(const RgbImage& img, const std::string& path, int quality)
{
    // The copy is not freed here: the first flag given to setPixels below, true, hands it over to
    // the ImageData. The font and icon builders pass false there because they only lend their
    // pixels.
    uint8_t* buffer = new uint8_t[img.rgb.size()];
    std::copy(img.rgb.begin(), img.rgb.end(), buffer);
    ImageData image;
    image.setPixels(buffer, img.width, img.height, PIXEL_RGB8, true, false);
    return image.writeImageFile(path.c_str(), true, quality);
}

// The folder must end in a slash, since file names are appended directly. A file that fails does
// not stop the others, so one run reports each of them; only a missing sky folder ends the step
// early.
bool writeTextures(const std::string& dir)
{
    bool ok = true;
    for (const SurfaceFile& f : SURFACE_FILES) {
        if (!writeDxt1Dds(synthSurfaceTexture(f.texture), dir + f.file)) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), f.file);
            ok = false;
        }
    }
    if (!saveRgb(synthParticle(128), dir + "Particle.png", 100)) {
        std::fprintf(stderr, "assetgen: cannot write %sParticle.png\n", dir.c_str());
        ok = false;
    }
    std::string skyDir = dir + "CubeMaps/Sky/";
    if (!makeDirectories(skyDir))
        return false;
    // The six faces are independent: one thread each.
    std::vector<RgbImage> faces(6);
    // The vector of faces has its full size before the first thread starts and is not resized, so
    // the references stay valid and each thread writes its own element without a lock. The face
    // number is captured by value because the loop goes on changing it.
    std::vector<std::thread> threads;
    for (int face = 0; face < 6; ++face)
        threads.emplace_back([&faces, face]() { faces[face] = synthSkyFace(face, SKY_FACE_SIZE); });
    // The joins must come before the saving loop, which reads the pictures the threads fill.
    for (std::thread& t : threads)
        t.join();
    for (int face = 0; face < 6; ++face) {
        if (!saveRgb(faces[face], skyDir + SKY_FILES[face], 92)) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", skyDir.c_str(), SKY_FILES[face]);
            ok = false;
        }
    }
    return ok;
}

// After a failed run nothing of it stays behind: a build must not take half-made content
// (or content whose checks failed) for finished.
void removeOutputs(const ContentOptions& options)
{
    // The lists below do not depend on options.only: a failed run of a single part clears the
    // other parts' files too. A file that was not there is no error, as the results of the
    // removals are ignored, and the folders stay. An output added to a step needs its name here as
    // well.
    const std::string bin = options.binDir + "/", tex = options.texturesDir + "/";
    for (const char* f : {"ZivoVeve.t3d", "Sky.t3d", "Path.pth", "Music.ogg"})
        std::remove((bin + f).c_str());
    for (const SurfaceFile& f : SURFACE_FILES)
        std::remove((tex + f.file).c_str());
    for (const char* f : {"Particle.png", "font2.dds"})
        std::remove((tex + f).c_str());
    for (const char* f : SKY_FILES)
        std::remove((tex + "CubeMaps/Sky/" + f).c_str());
    if (!options.iconsDir.empty())
        for (const int size : ICON_SIZES) {
            // For size 48 this gives 48x48/apps/fogdemo.png, which must stay the same path that
            // writeIcons builds.
            const std::string n = std::to_string(size);
            std::remove((options.iconsDir + "/" + n + "x" + n + "/apps/fogdemo.png").c_str());
        }
}

bool writeMusic(const std::string& path)
{
    StereoTrack track = renderMusic(composeScore());
    if (!writeOggVorbis(track, MUSIC_ARTIST, MUSIC_TITLE, path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool makeDirectories(const std::string& path)
{
    // Creates each prefix that ends at a slash or at the end of the path: "/a/b" makes "/a" at i =
    // 2 and "/a/b" at i = 4. Starting at 1 keeps the leading slash from giving an empty prefix.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            // A prefix that exists already is accepted, which also lets a path with a trailing
            // slash pass, since its last folder is then tried twice.
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also reported for a plain file, so the final test asks for a directory. An empty
    // path skips the loop and fails here.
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

    // Both scenes are built whatever part is wanted, because the path checks need the level and
    // the sky together.
    SceneModel level = buildLevel();
    SceneModel sky = buildSky();
    // In these steps the call stands to the left of "&& ok", so it runs even after an earlier
    // failure; the other way round it would be skipped.
    if (wanted(options, "level"))
        ok = writeScene(level, "level", "ZivoVeve", bin + "ZivoVeve.t3d") && ok;
    if (wanted(options, "sky"))
        ok = writeScene(sky, "sky", "Sky", bin + "Sky.t3d") && ok;
    if (wanted(options, "path")) {
        Clock::time_point t0 = Clock::now();
        std::vector<FlightNode> nodes = buildCameraPath();
        ClearanceResult clear = flightClearance(nodes, level, sky);
        if (clear.distance < PATH_CLEARANCE) {
            std::fprintf(stderr,
                         "assetgen: path: the camera comes within %.1f units of a polygon at %.2f s "
                         "(needs %.0f)\n",
                         clear.distance, clear.time, PATH_CLEARANCE);
            ok = false;
        }
        // Everything the camera looks at must be a front face: a gap would show the last
        // frame's pixels (the program does not clear the colour buffer) and a back face
        // means the camera looks out of a solid.
        PreviewScenes scenes(level, sky);
        // Nor may it stare at a nearby wall outside the close passes it means to make.
        for (const ShallowView& v :
             shallowViews(nodes, scenes.levelCaster, scenes.skyCaster, intendedClosePasses(), 0, timeline::CREDITS)) {
            std::fprintf(stderr,
                         "assetgen: path: from %.1f to %.1f s the camera looks at a surface %.0f units away "
                         "(needs %.0f beyond %.2f s)\n",
                         v.from, v.to, v.nearest, VIEW_DEPTH_MIN, VIEW_DEPTH_MAX_SECONDS);
            ok = false;
        }
        // Samples the flight at 0, 0.5 … 106.5 s, four times in each two-second node interval. The
        // step is exact in binary, so the sum does not drift.
        for (double t = 0; t < 107; t += 0.5) {
            ViewHoles holes = countViewHoles(scenes, nodes, t, 32, 24);
            if (holes.missed + holes.backFaces > 0) {
                std::fprintf(stderr, "assetgen: path: at %.1f s the camera sees %d gaps and %d back faces\n", t,
                             holes.missed, holes.backFaces);
                ok = false;
            }
        }
        // The path is saved even when a check above failed; ok is false by then, and removeOutputs
        // deletes the file at the end.
        if (!savePath(nodes, bin + "Path.pth")) {
            std::fprintf(stderr, "assetgen: cannot write %sPath.pth\n", bin.c_str());
            ok = false;
        }
        std::fprintf(stderr, "assetgen: path: %zu nodes, clearance %.0f units (%.1f s)\n", nodes.size(), clear.distance,
                     secondsSince(t0));
    }
    const std::string textures = options.texturesDir + "/";
    // The music takes longest: it runs beside the pictures.
    bool musicOk = true;
    std::thread music;
    if (wanted(options, "music")) {
        std::fprintf(stderr, "assetgen: music: composing, synthesising and encoding %.1f s ...\n", MUSIC_SECONDS);
        // The thread has its own result, musicOk, so it never touches ok while the main thread is
        // updating it. It holds references to musicOk and bin, so it must be joined before this
        // function returns; a return placed before the join would also end the program, as
        // destroying a joinable std::thread calls std::terminate.
        music = std::thread([&musicOk, &bin, start]() {
            musicOk = writeMusic(bin + "Music.ogg");
            std::fprintf(stderr, "assetgen: music: %s (%.1f s)\n", musicOk ? "Music.ogg" : "failed",
                         secondsSince(start));
        });
    }
    if (wanted(options, "textures")) {
        Clock::time_point t0 = Clock::now();
        std::fprintf(stderr, "assetgen: textures: surfaces, particle and sky cube ...\n");
        ok = writeTextures(textures) && ok;
        std::fprintf(stderr, "assetgen: textures: done (%.1f s)\n", secondsSince(t0));
    }
    if (wanted(options, "font")) {
        if (!writeFont(FONT_FILE, textures + "font2.dds")) {
            std::fprintf(stderr, "assetgen: cannot write %sfont2.dds\n", textures.c_str());
            ok = false;
        }
    }
    // With no icon folder the step is passed over and does not count as a failure.
    if (wanted(options, "icon") && !options.iconsDir.empty()) {
        if (writeIcons(options.iconsDir)) {
            std::fprintf(stderr, "assetgen: icon -> %s\n", options.iconsDir.c_str());
        } else {
            std::fprintf(stderr, "assetgen: cannot write the icons into %s\n", options.iconsDir.c_str());
            ok = false;
        }
    }
    // Not joinable when the music was not wanted. The join must precede both the reading of
    // musicOk and removeOutputs, or the thread could still write Music.ogg after the clean-up.
    if (music.joinable())
        music.join();
    ok = ok && musicOk;
    if (!ok)
        removeOutputs(options);
    std::fprintf(stderr, "assetgen: %s in %.1f s\n", ok ? "done" : "FAILED", secondsSince(start));
    return ok;
}
