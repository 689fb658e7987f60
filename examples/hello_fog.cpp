// Hello fog: a window with the frame loop, the console (the ` key) and the frame counter,
// drawing one red fog sphere over a checkered floor with the scene library. Fly with the
// arrow keys, Page Up and Page Down. Being a BatchApp it has the batch modes too:
//   hello_fog --offscreen --frames 10 --screenshot-at 0.2 fog.png
#include "batch/batch_app.h"
#include "framework/settings_file.h"
#include "image/image_data.h"
#include "opengl/opengl_render_device.h"
#include "opengl/text_drawing.h"
#include "scene/demo_polygon.h"
#include "scene/fog_passes.h"
#include "scene/fog_sphere.h"
#include "scene/material_table.h"

class HelloFog : public BatchApp {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }  // alpha: the fog's distances
    double timelineLength() override { return 10; }
    void resetCamera() override
    {
        position = Vector3(0, 450, -1100);
        angles = Vector3(0.3f, 0, 0);  // pitched down at the sphere
    }
    bool init() override
    {
        BatchApp::init();
        projection = Matrix4::perspective(1.2f, 0.75f, 1, 10000);
        // A distance scale of twice the farthest fog seen: nearer, alpha would saturate.
        fog.add(new FogSphere(Vector4(1, 0.1f, 0.1f, 1), 3000, Vector3(0, 250, 0), 400));
        floor.lighting = [](const Vector3&) { return Vector3(1, 1, 1); };
        DemoPolygon* quad = new DemoPolygon(4);  // the floor: 4000 units square, a check every 400
        const float corners[4][2] = {{-2000, -2000}, {-2000, 2000}, {2000, 2000}, {2000, -2000}};
        for (int i = 0; i < 4; ++i)
            quad->vertices[i] = Vector3(corners[i][0], 0, corners[i][1]);
        quad->setTextureMapping(Vector3(0, 0, 0), Vector3(1.0f / 800, 0, 0), Vector3(0, 0, 1.0f / 800));
        quad->computePlane();
        quad->material = &floor;
        polygons.add(quad);
        return true;
    }
    void exit() override
    {
        delete fog[0];
        delete polygons[0];
    }
    bool load() override
    {
        renderer->createDistanceTexture(64, TEXTURE_NO_MIPMAPS);  // first: index 0, drawFog's default
        ImageData* checker = new ImageData;                       // the texture takes it
        uint8_t* grey = new uint8_t[16 * 16];
        for (int i = 0; i < 16 * 16; ++i)
            grey[i] = ((i % 16) / 8 + i / 128) % 2 ? 220 : 60;
        checker->setPixels(grey, 16, 16, PIXEL_I8, true, false);
        floor.texture = renderer->createTexture(checker, TEXTURE_NEAREST);
        fontTexture = createBuiltinFont(*renderer);  // the frame counter's
        return BatchApp::load();
    }
    bool renderFrame() override
    {
        OpenGLRenderDevice& device = *glDevice();
        prepareFogFrame(device);
        loadCameraMatrices();
        drawFog(device, polygons, 0, polygons.count, fog, 0, fog.count, position);
        return true;
    }

    GrowArray<FogVolume*> fog;
    GrowArray<ScenePolygon*> polygons;
    Material floor;
};

int main(int argc, char** argv)
{
    setSettingsFolderName("fogdemo-examples");  // the demo's settings stay its own
    HelloFog app;
    return runBatchProgram(app, argc, argv);
}
