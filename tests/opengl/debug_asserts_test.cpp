// Debug builds stop code that has broken the render device's current copy before the state
// cache indexes with it: a current texture or program past its table, a unit count past the
// per-unit arrays, a unit number outside them. Release builds compile the asserts out; there
// only the rightful use at the edges runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "opengl/opengl_render_device.h"
#include "tests/opengl/recording_gl.h"

namespace {

// A device on the recording table with every unit and one 2D texture in its table.
std::unique_ptr<OpenGLRenderDevice> deviceWithOneTexture()
{
    recording::reset();
    recording::log().maxTextureUnits = MAX_TEXTURE_UNITS;
    recording::useExtensions("GL_ARB_multitexture GL_ARB_texture_env_combine GL_EXT_blend_subtract");
    std::unique_ptr<OpenGLRenderDevice> device(new OpenGLRenderDevice(nullptr, recording::table()));
    TextureRecord record = {};
    record.kind = TEXTURE_2D;
    record.glName = 5;
    device->textures.add(record);
    return device;
}

#ifdef NDEBUG

TEST(DeviceAssertsDeathTest, OnlyInDebugBuilds) { GTEST_SKIP() << "asserts are compiled out (NDEBUG)"; }

#else

TEST(DeviceAssertsDeathTest, ABrokenCurrentCopyStopsTheCache)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void(OpenGLRenderDevice&)> misuse;
    } cases[] = {
        {"a current texture past the table",
         [](OpenGLRenderDevice& d) {
             d.currentTexture[0] = 3;
             d.bindTexture(0);
         }},
        {"a current fragment shader past its table",
         [](OpenGLRenderDevice& d) {
             d.currentFragmentShader = 2;
             d.bindFragmentShader(-1);
         }},
        {"more units than the arrays hold",
         [](OpenGLRenderDevice& d) {
             d.textureUnits = MAX_TEXTURE_UNITS + 1;
             d.applyState();
         }},
        {"a unit number outside the arrays", [](OpenGLRenderDevice& d) { d.setActiveUnit(MAX_TEXTURE_UNITS); }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.misuse(*deviceWithOneTexture()), "Assertion") << c.what;
}

#endif

TEST(DeviceAsserts, EveryUnitAndTheLastTextureAreRightful)
{
    std::unique_ptr<OpenGLRenderDevice> device = deviceWithOneTexture();
    ASSERT_EQ(device->textureUnits, MAX_TEXTURE_UNITS);
    for (int unit = 0; unit < MAX_TEXTURE_UNITS; ++unit)
        device->pendingTexture[unit] = 0;
    device->applyState();
    for (int unit = 0; unit < MAX_TEXTURE_UNITS; ++unit)
        EXPECT_EQ(device->currentTexture[unit], 0) << unit;
}

}  // namespace
