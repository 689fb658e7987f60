// Particles and the wave surface drawn for real: the sprites face the camera and are
// front-facing under back-face culling, and so are the wave strips seen from above; drawn
// from arrays and buffers they give the pictures of the old immediate and client-array
// draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "opengl/extensions.h"
#include "opengl/gl_entry_points.h"
#include "opengl/opengl_render_device.h"
#include "platform/gl_context.h"
#include "scene/fog_passes.h"
#include "scene/gradient_noise.h"
#include "scene/particle_emitter.h"
#include "scene/view_frustum.h"
#include "scene/wave_surface.h"

namespace {

const int WIDTH = 129;
const int HEIGHT = 97;

class SceneDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.create(WIDTH, HEIGHT));
        loadExtensions();
        if (!ext::has_GL_ARB_multitexture || !ext::has_GL_EXT_blend_subtract)
            GTEST_SKIP() << "needs multitexturing and the blend equation";
        device = new OpenGLRenderDevice(nullptr, loadGLEntryPoints());
        glFrontFace(GL_CW);
        glViewport(0, 0, WIDTH, HEIGHT);
    }
    void TearDown() override
    {
        if (device) {
            device->releaseAll();
            delete device;
        }
    }

    // Clears to black and sets the demo's projection and a view from the camera.
    Matrix4 begin(const Vector3& camera, const Vector3& angles)
    {
        glClearColor(0, 0, 0, 0);
        prepareFogFrame(*device);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(showProjection().m);
        Matrix4 view = Matrix4::rotation(-angles.x, -angles.y, -angles.z);
        view.postTranslate(-camera);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view.m);
        return view;
    }

    static std::vector<uint8_t> read()
    {
        std::vector<uint8_t> rgba(WIDTH * HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    static const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) { return &rgba[(y * WIDTH + x) * 4]; }

    platform::OffscreenGLContext gl;
    OpenGLRenderDevice* device = nullptr;
};

}  // namespace

TEST_F(SceneDrawTest, ParticlesAreCameraFacingFrontFacingQuadsInTheirRampColour)
{
    // Yawed a quarter turn, so right and up are not the world axes.
    const Vector3 camera(0, 0, 0), angles(0, 3.14159265f / 2, 0);
    const Matrix4 view = begin(camera, angles);
    const Vector3 right(view[0], view[4], view[8]), up(view[1], view[5], view[9]);
    const Vector3 forward = cross(right, up);

    ParticleEmitter emitter(0, 0, 0);
    emitter.particles.add(Particle{forward * 500, Vector3(0, 0, 0), 50, 3, 11});  // colour (0.75, 0, 0)
    device->requestBlend(GL_ONE, GL_ONE, GL_FUNC_ADD_EXT);
    device->applyState();
    emitter.draw(*device, right, up, 0);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<uint8_t> image = read();
    // Half-width 50 at distance 500 is a tenth of the view's half-width: about 6 pixels.
    const uint8_t* centre = at(image, WIDTH / 2, HEIGHT / 2);
    EXPECT_NEAR(centre[0], 191, 2);
    EXPECT_EQ(centre[1], 0);
    EXPECT_NEAR(at(image, WIDTH / 2 + 5, HEIGHT / 2 + 5)[0], 191, 2);
    EXPECT_EQ(at(image, WIDTH / 2 + 8, HEIGHT / 2)[0], 0);
    EXPECT_EQ(at(image, WIDTH / 2, HEIGHT / 2 - 8)[0], 0);
}

TEST_F(SceneDrawTest, WaveStripsFaceUpAndBlendAtSeventyPercent)
{
    std::srand(1);
    GradientNoise::init();
    struct Case {
        const char* what;
        float height, pitch;
        int expected;
    } cases[] = {
        {"from above", 4200, 3.14159265f / 2, 179}, {"from below", 3400, -3.14159265f / 2, 0},  // back faces, culled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 camera(-2000, c.height, 0);
        begin(camera, Vector3(c.pitch, 0, 0));
        // No cube map: the surface shows its colour, white at 0.7 over black.
        WaveSurface::draw(*device, 12.5f, camera, -1);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<uint8_t> image = read();
        EXPECT_NEAR(at(image, WIDTH / 2, HEIGHT / 2)[1], c.expected, 1);
        EXPECT_NEAR(at(image, 5, 5)[1], c.expected, 1);
    }
}

TEST_F(SceneDrawTest, ParticleArraysDrawTheImmediateQuads)
{
    const Vector3 camera(0, 0, 0), angles(0.3f, 0.7f, 0);
    const Matrix4 view = begin(camera, angles);
    const Vector3 right(view[0], view[4], view[8]), up(view[1], view[5], view[9]);
    const Vector3 forward = cross(right, up);
    ParticleEmitter emitter(0, 0, 0);
    for (int i = 0; i < 40; ++i)  // more than one growth of the list
        emitter.particles.add(
            Particle{forward * (400.0f + 10 * i) + right * (i * 9.0f - 180) + up * (i % 7 * 20.0f - 60),
                     Vector3(0, 0, 0), 15.0f + i % 5, 0.2f + 0.25f * (i % 11), 3});
    std::vector<uint8_t> images[2];
    for (int arrays = 0; arrays < 2; ++arrays) {
        begin(camera, angles);
        device->requestBlend(GL_ONE, GL_ONE, GL_FUNC_ADD_EXT);
        device->applyState();
        if (arrays)
            emitter.drawArrays(*device, right, up, 0);
        else
            emitter.draw(*device, right, up, 0);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        images[arrays] = read();
    }
    EXPECT_EQ(images[0], images[1]);
    EXPECT_NE(images[0], std::vector<uint8_t>(images[0].size(), 0));
}

TEST_F(SceneDrawTest, WaveBuffersDrawTheClientArrayStripsAndLeaveOutOnlyUnseenOnes)
{
    std::srand(1);
    GradientNoise::init();
    // From above the pool, looking down at its near edge, so that part of it is out of view.
    const Vector3 camera(-2000, 4100, -700), angles(0.9f, 0, 0);
    WaveSurface::rebuild(12.5f, camera);
    WaveSurfaceBuffers buffers(*device);
    std::vector<uint8_t> images[2];
    for (int buffered = 0; buffered < 2; ++buffered) {
        const Matrix4 view = begin(camera, angles);
        const ViewFrustum frustum(showProjection(), view);
        if (buffered)
            buffers.submit(-1, &frustum);
        else
            WaveSurface::submit(*device, -1);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        images[buffered] = read();
    }
    EXPECT_EQ(images[0], images[1]);
    EXPECT_NE(images[0], std::vector<uint8_t>(images[0].size(), 0));
}
