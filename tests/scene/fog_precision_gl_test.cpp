// The fog's precision in the scene's framebuffer object: a white fog box seen along its length
// over a black floor that runs through it, so that the thickness the rays cross grows slowly
// from the bottom of the picture to the horizon. In 8 bits of alpha the thickness comes in
// steps of a level (1/255), which the picture shows as runs of equal pixels; in a 16-bit float
// target it is a smooth ramp, kept between the levels, and neighbouring pixels of the picture
// differ by at most one level. The saved copy of the scene's distance keeps the precision of
// a float target's alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "opengl/extensions.h"
#include "opengl/gl_entry_points.h"
#include "opengl/opengl_render_device.h"
#include "opengl/render_target.h"
#include "opengl/scene_target.h"
#include "platform/gl_context.h"
#include "scene/demo_polygon.h"
#include "scene/fog_box.h"
#include "scene/fog_passes.h"
#include "scene/material_table.h"
#include "scene/polygon_fog_scene.h"
#include "scene/saved_alpha.h"
#include "scene/view_frustum.h"
#include "tests/scene/fog_frame.h"

namespace {

const int WIDTH = 64;
const int HEIGHT = 160;
const Vector3 CAMERA(0, 5000, 0);

// Reads the thickness destination alpha holds once the front faces are drawn, as floats.
class ThicknessReader : public FogStepObserver {
public:
    void stepDrawn(FogStep step, int) override
    {
        if (step != FogStep::FrontFaces)
            return;
        alpha.resize(static_cast<size_t>(WIDTH) * HEIGHT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_ALPHA, GL_FLOAT, alpha.data());
    }
    std::vector<float> alpha;  // bottom row first
};

struct Frame {
    std::vector<float> thickness;  // alpha after the front faces, 0 … 1
    std::vector<uint8_t> rgb;      // the picture as captures read it, bottom row first
};

class FogPrecision : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.create(32, 32));
        loadExtensions();
        gl = loadGLEntryPoints();
        if (!fogPassesSupported() || !hasFloatColourTargets(gl))
            GTEST_SKIP() << "needs the fog passes' extensions and float colour targets";
        device.reset(new OpenGLRenderDevice(nullptr, gl));
        ASSERT_EQ(device->createDistanceTexture(64, TEXTURE_NO_MIPMAPS), DISTANCE_TEXTURE);
        material.texture = plainTexture(*device, 0, 0, 0);
        ASSERT_GE(material.texture, 0);

        // The floor 400 below the camera, from just ahead of it far into the distance;
        // clockwise as the camera sees it from above.
        DemoPolygon* floor = new DemoPolygon(4);
        floor->vertices[0] = Vector3(-3000, 4600, 100);
        floor->vertices[1] = Vector3(-3000, 4600, 30000);
        floor->vertices[2] = Vector3(3000, 4600, 30000);
        floor->vertices[3] = Vector3(3000, 4600, 100);
        floor->setTextureMapping(Vector3(0, 4600, 0), Vector3(1 / 256.0f, 0, 0), Vector3(0, 0, 1 / 256.0f));
        floor->computePlane();
        floor->material = &material;
        polygons.add(floor);
        // A long white box around the view axis that the floor runs through; the camera is
        // in front of its near end.
        volumes.add(new FogBox(Vector4(1, 1, 1, 1), 90000, Vector3(-2000, 4500, 300), Vector3(2000, 5500, 20000)));
        glFrontFace(GL_CW);
    }

    void TearDown() override
    {
        target.reset();
        deleteFogScene(polygons, volumes);
        if (device) {
            device->releaseAll();
            device.reset();
        }
    }

    // The frame in a target of the format, the distance from the texture (at 16 bits the fine
    // distance volume, as the program draws it then) or from the fragment programs.
    Frame render(int format, bool fromPrograms)
    {
        const int fine = format == RENDER_TARGET_RGBA16F ? TEXTURE_FINE_DISTANCE : 0;
        device->deleteTexture(DISTANCE_TEXTURE);
        EXPECT_EQ(device->createDistanceTexture(64, TEXTURE_NO_MIPMAPS | fine), DISTANCE_TEXTURE);
        if (!target)
            target.reset(new SceneTarget(*device));
        EXPECT_TRUE(target->prepare(WIDTH, HEIGHT, 0, format));
        target->beginScene();
        device->setScissor(false, 0, 0, 0, 0);
        beginFogFrame(*device, CAMERA);

        ThicknessReader reader;
        PolygonFogScene scene(*device, polygons, 0, polygons.count, CAMERA, nullptr);
        FogView fog;
        fog.cameraPosition = CAMERA;
        fog.observer = &reader;
        if (fromPrograms)
            fog.distancePrograms = programs();
        drawFog(*device, scene, volumes, 0, volumes.count, fog);
        target->finishScene();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        Frame frame;
        frame.thickness = reader.alpha;
        frame.rgb.resize(static_cast<size_t>(WIDTH) * HEIGHT * 3);
        target->bindForReading();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
        return frame;
    }

    // The rows of the middle column where the floor is seen: from the bottom up to just
    // below the horizon, where the ramp steepens.
    static int firstRow() { return 2; }
    static int endRow() { return HEIGHT / 2 - 12; }
    static float thicknessAt(const Frame& f, int row) { return f.thickness[row * WIDTH + WIDTH / 2]; }
    static int levelAt(const Frame& f, int row) { return f.rgb[(row * WIDTH + WIDTH / 2) * 3]; }

    // The thickness of one distance source at 8 and at 16 bits.
    static void expectRampAtSixteenAndStepsAtEight(const Frame& eight, const Frame& sixteen)
    {
        ASSERT_FALSE(eight.thickness.empty());
        // The ramp spans several levels, gently: under a level a row.
        const float span = (thicknessAt(sixteen, endRow() - 1) - thicknessAt(sixteen, firstRow())) * 255;
        ASSERT_GT(span, 8) << "no ramp to judge";
        ASSERT_LT(span, endRow() - firstRow()) << "a ramp too steep to judge";

        // Where the ramp has begun (the thickness above zero at 16 bits): whole levels at 8 bits,
        // held over runs of rows (steps); at 16 bits values between them, a new one every row.
        int offLevel16 = 0, offLevel8 = 0, steps8 = 0, steps16 = 0, rows = 0;
        for (int row = firstRow(); row < endRow(); ++row) {
            const float t16 = thicknessAt(sixteen, row) * 255, t8 = thicknessAt(eight, row) * 255;
            // Neighbours differ by at most a level wherever the fog between them does (near the
            // horizon the fragment programs' exact distance grows faster than that).
            if (row > firstRow() && std::fabs(t16 - thicknessAt(sixteen, row - 1) * 255) < 1) {
                EXPECT_LE(std::abs(levelAt(sixteen, row) - levelAt(sixteen, row - 1)), 1) << "row " << row;
            }
            if (t16 < 0.01f)
                continue;
            ++rows;
            offLevel16 += std::fabs(t16 - std::round(t16)) > 0.05f;
            offLevel8 += std::fabs(t8 - std::round(t8)) > 0.05f;
            steps8 += t8 != thicknessAt(eight, row - 1) * 255;
            steps16 += t16 != thicknessAt(sixteen, row - 1) * 255;
        }
        SCOPED_TRACE(testing::Message() << rows << " rows of the ramp, " << span << " levels");
        EXPECT_EQ(offLevel8, 0) << "8 bits of alpha hold whole levels only";
        EXPECT_LE(steps8, static_cast<int>(span) + 2) << "8 bits: one step a level";
        EXPECT_GE(offLevel16, rows * 3 / 4) << "the float thickness falls between the levels";
        EXPECT_EQ(steps16, rows) << "16 bits: a new thickness every row";
        // Both draw the same fog.
        for (int row = firstRow(); row < endRow(); ++row)
            EXPECT_NEAR(levelAt(eight, row), levelAt(sixteen, row), 2) << "row " << row;
    }

    const FogDistancePrograms& programs()
    {
        if (!programs_.made())
            programs_ = addFogDistancePrograms(*device);
        EXPECT_TRUE(programs_.made()) << "llvmpipe has fragment programs";
        return programs_;
    }

    platform::OffscreenGLContext context;
    GLEntryPoints gl;
    std::unique_ptr<OpenGLRenderDevice> device;
    std::unique_ptr<SceneTarget> target;
    Material material;
    GrowArray<ScenePolygon*> polygons;
    GrowArray<FogVolume*> volumes;
    FogDistancePrograms programs_;
};

}  // namespace

TEST_F(FogPrecision, AtSixteenBitsTheThicknessIsASmoothRampAndAtEightItComesInSteps)
{
    for (const bool fromPrograms : {false, true}) {
        SCOPED_TRACE(fromPrograms ? "the distance from the fragment programs" : "the distance from the texture");
        expectRampAtSixteenAndStepsAtEight(render(RENDER_TARGET_RGBA8, fromPrograms),
                                           render(RENDER_TARGET_RGBA16F, fromPrograms));
    }
}

TEST_F(FogPrecision, TheSavedDistanceOfAFloatTargetKeepsItsPrecision)
{
    target.reset(new SceneTarget(*device));
    ASSERT_TRUE(target->prepare(WIDTH, HEIGHT, 0, RENDER_TARGET_RGBA16F));
    // A ramp of alpha from 0.2 to 0.3 over the rows, drawn straight into the target.
    const auto drawRamp = [this]() {
        target->beginScene();
        device->setScissor(false, 0, 0, 0, 0);
        device->setDepthTest(false);
        device->setFaceCulling(false);
        device->setColorMask(true, true, true, true);
        device->applyState();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
        glColor4f(0, 0, 0, 0.2f);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glColor4f(0, 0, 0, 0.3f);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    };
    const auto readAlpha = [](std::vector<float>& alpha) {
        alpha.resize(static_cast<size_t>(WIDTH) * HEIGHT);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_ALPHA, GL_FLOAT, alpha.data());
    };
    const ScreenRect whole = {0, 0, WIDTH, HEIGHT};
    for (const bool floatAlpha : {true, false}) {
        SCOPED_TRACE(floatAlpha ? "half-float copy" : "8-bit copy");
        SavedAlpha saved(*device);
        drawRamp();
        std::vector<float> drawn, restored;
        readAlpha(drawn);
        ASSERT_TRUE(saved.save(whole, 0, 0, WIDTH, HEIGHT, floatAlpha));
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        device->setColorMask(false, false, false, true);
        saved.restore(whole);
        device->setColorMask(true, true, true, true);
        readAlpha(restored);
        double worst = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(drawn[i] - restored[i])));
        if (floatAlpha)
            EXPECT_LT(worst * 255, 0.2) << "the copy lost the float's precision";
        else
            EXPECT_GT(worst * 255, 0.3) << "an 8-bit copy rounds to whole levels";
    }
}
