// Turntable: a batch tool of one's own. It renders its scene — a blue fog box on a floor lit
// as the demo's level — off-screen from eight points around it, saves each view as
// FOLDER/view_0.png … view_7.png and prints the mean colour of each view's middle.
//   turntable FOLDER [options of the framework, e.g. --size 640x480]
#include <cmath>
#include <cstdio>
#include <string>

#include "app/graphics_app.h"
#include "app/program_start.h"
#include "batch/picture_checks.h"
#include "framework/settings_file.h"
#include "opengl/opengl_render_device.h"
#include "platform/system.h"
#include "scene/demo_polygon.h"
#include "scene/fog_box.h"
#include "scene/fog_passes.h"

class Turntable : public GraphicsApp {
public:
    static const int VIEWS = 8;
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    bool init() override
    {
        projection = Matrix4::perspective(1.2f, 0.75f, 1, 10000);
        fog.add(new FogBox(Vector4(0.3f, 0.5f, 1, 1), 2500, Vector3(-350, 0, -350), Vector3(350, 600, 350)));
        DemoPolygon* floor = new DemoPolygon(4);  // no material: untextured, the demo's light
        const float corners[4][2] = {{-1500, -1500}, {-1500, 1500}, {1500, 1500}, {1500, -1500}};
        for (int i = 0; i < 4; ++i)
            floor->vertices[i] = Vector3(corners[i][0], 0, corners[i][1]);
        floor->computePlane();
        polygons.add(floor);
        return true;
    }
    void exit() override
    {
        delete fog[0];
        delete polygons[0];
    }
    bool load() override { return renderer->createDistanceTexture(64, TEXTURE_NO_MIPMAPS) == 0; }
    bool renderFrame() override
    {
        const float turn = 6.2831853f * static_cast<float>(framesDrawn) / VIEWS;
        position = Vector3(-1000 * std::sin(turn), 500, -1000 * std::cos(turn));
        angles = Vector3(0.3f, -turn, 0);  // pitched down, facing the box
        OpenGLRenderDevice& device = *glDevice();
        prepareFogFrame(device);
        loadCameraMatrices();
        drawFog(device, polygons, 0, polygons.count, fog, 0, fog.count, position);
        return true;
    }
    // The scene alone is in the back buffer: save it, and say what its middle shows.
    void sceneFinished() override
    {
        const std::string path = folder + "/view_" + std::to_string(framesDrawn) + ".png";
        if (!captureFrame(path.c_str())) {
            std::fprintf(stderr, "turntable: cannot save %s\n", path.c_str());
            raiseExitStatus(1);
            return;
        }
        GLint viewport[4] = {0, 0, 0, 0};
        entryPoints().glGetIntegerv(GL_VIEWPORT, viewport);
        Picture picture;
        picture.read(viewport[2], viewport[3]);
        const ColorStats middle = regionStats(picture, 0.4, 0.4, 0.6, 0.6);
        std::printf("%s: middle %.0f %.0f %.0f\n", path.c_str(), middle.red, middle.green, middle.blue);
    }

    std::string folder;
    GrowArray<FogVolume*> fog;
    GrowArray<ScenePolygon*> polygons;
};

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: turntable FOLDER [options of the framework]\n");
        return 2;
    }
    setSettingsFolderName("fogdemo-examples");  // the demo's settings stay its own
    Turntable app;
    // The program changes into its own folder at start: the folder is taken from here first.
    app.folder = argv[1][0] == '/' ? argv[1] : platform::workingDirectory() + "/" + argv[1];
    if (!platform::isDirectory(app.folder)) {
        std::fprintf(stderr, "turntable: %s is not a folder\n", app.folder.c_str());
        return 1;
    }
    app.options.frames = Turntable::VIEWS;  // a batch run, off-screen, at 320 x 240 unless told
    app.options.offscreen = true;
    app.options.sceneWidth = 320;
    app.options.sceneHeight = 240;
    argv[1] = argv[0];  // the rest of the command line is the framework's
    return runProgram(app, argc - 1, argv + 1);
}
