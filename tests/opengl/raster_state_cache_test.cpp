// The cache of the fixed-function switches and the vertex arrays, call by call: a first
// request is always sent (GL may hold anything before), a repeat sends nothing, a change
// sends only itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "opengl/opengl_render_device.h"
#include "tests/opengl/recording_gl.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

// Each test gets a device of its own, built on the recording table with two texture units, so an
// expectation compares the exact text of the GL calls that the device sends.
class RasterCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because it puts every answer back to its default and would undo
        // the two units set next. The limit and the extension flags are in place before the device
        // is constructed, and the final take() drops whatever construction logged, so a test
        // starts with an empty log.
        recording::reset();
        recording::log().maxTextureUnits = 2;
        recording::useExtensions("GL_ARB_multitexture GL_ARB_vertex_buffer_object");
        device.reset(new OpenGLRenderDevice(nullptr, recording::table()));
        recording::take();
    }

    std::unique_ptr<OpenGLRenderDevice> device;
};

// Every case runs the same three steps: false is sent although nothing was set before, false again
// is silent, true is sent alone. Some first settings equal GL's own initial state, such as
// glDisable(GL_CULL_FACE) or GL_LESS, and are still expected, which shows that the cache assumes
// no defaults.
TEST_F(RasterCache, EachSwitchIsSentFirstThenOnlyOnAChange)
{
    struct Case {
        const char* what;
        std::function<void(RenderDevice&, bool)> set;  // false and true give two settings
        std::string first, second;
    } cases[] = {
        {"depth mask", [](RenderDevice& d, bool b) { d.setDepthMask(b); }, call("glDepthMask", GL_FALSE),
         call("glDepthMask", GL_TRUE)},
        {"colour mask", [](RenderDevice& d, bool b) { d.setColorMask(b, b, b, true); },
         call("glColorMask", GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE),
         call("glColorMask", GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)},
        {"cull face", [](RenderDevice& d, bool b) { d.setCullFace(b ? GL_BACK : GL_FRONT); },
         call("glCullFace", GL_FRONT), call("glCullFace", GL_BACK)},
        {"face culling", [](RenderDevice& d, bool b) { d.setFaceCulling(b); }, call("glDisable", GL_CULL_FACE),
         call("glEnable", GL_CULL_FACE)},
        {"depth test", [](RenderDevice& d, bool b) { d.setDepthTest(b); }, call("glDisable", GL_DEPTH_TEST),
         call("glEnable", GL_DEPTH_TEST)},
        {"depth function", [](RenderDevice& d, bool b) { d.setDepthFunc(b ? GL_LEQUAL : GL_LESS); },
         call("glDepthFunc", GL_LESS), call("glDepthFunc", GL_LEQUAL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand to give each case a new device with an empty cache and an empty log.
        // Without it only the first case would start on the device that gtest's own SetUp made.
        SetUp();
        c.set(*device, false);
        EXPECT_EQ(recording::take(), Calls{c.first});
        c.set(*device, false);
        EXPECT_TRUE(recording::take().empty());
        c.set(*device, true);
        EXPECT_EQ(recording::take(), Calls{c.second});
    }
}

TEST_F(RasterCache, TheScissorBoxIsKeptWhileTheTestIsOff)
{
    device->setScissor(true, 10, 20, 300, 200);
    EXPECT_EQ(recording::take(), (Calls{call("glScissor", 10, 20, 300, 200), call("glEnable", GL_SCISSOR_TEST)}));
    device->setScissor(true, 10, 20, 300, 200);
    EXPECT_TRUE(recording::take().empty());
    device->setScissor(true, 0, 20, 300, 200);
    EXPECT_EQ(recording::take(), (Calls{call("glScissor", 0, 20, 300, 200)}));
    // The zero box passed with the test off must not reach GL or replace the remembered box.
    device->setScissor(false, 0, 0, 0, 0);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_SCISSOR_TEST)}));
    // Only the enable is expected here: the box (0, 20, 300, 200) is still the one GL holds from
    // before the switch-off.
    device->setScissor(true, 0, 20, 300, 200);
    EXPECT_EQ(recording::take(), (Calls{call("glEnable", GL_SCISSOR_TEST)}));
}

TEST_F(RasterCache, GenerationPlanesAreSentPerUnitAndPerChangedPlane)
{
    float planes[4][4] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}, {0, 0, 0, 1}};
    // The unit is chosen first because the planes are cached per unit; the take() that follows
    // drops the calls of the switch itself.
    device->setActiveUnit(1);
    recording::take();
    device->setTexGenPlanes(planes);
    Calls all;
    // GL_S, GL_T, GL_R and GL_Q are consecutive values, so coordinate - GL_S gives the plane index
    // 0 to 3.
    for (GLenum coordinate : {GL_S, GL_T, GL_R, GL_Q})
        all.push_back(call("glTexGenfv", coordinate, GL_OBJECT_PLANE, planes[coordinate - GL_S][0],
                           planes[coordinate - GL_S][1], planes[coordinate - GL_S][2], planes[coordinate - GL_S][3]));
    EXPECT_EQ(recording::take(), all);
    device->setTexGenPlanes(planes);
    EXPECT_TRUE(recording::take().empty());

    // Changes one number of plane 1, which belongs to GL_T, so one call with the whole plane (0,
    // 1, 0, 0.25) is expected and the other three planes stay silent.
    planes[1][3] = 0.25f;
    device->setTexGenPlanes(planes);
    EXPECT_EQ(recording::take(), (Calls{call("glTexGenfv", GL_T, GL_OBJECT_PLANE, 0.0f, 1.0f, 0.0f, 0.25f)}));

    // Unit 0 has planes of its own, not yet known.
    device->setActiveUnit(0);
    recording::take();
    device->setTexGenPlanes(planes);
    EXPECT_EQ(recording::take().size(), 4u);
}

TEST_F(RasterCache, ClientArraysAndBuffersChangeOnlyWhatDiffers)
{
    // Shifting the texture coordinate bit left by one asks for the array of unit 1. GL applies
    // GL_TEXTURE_COORD_ARRAY to the active client unit, so the unit switch has to come before the
    // enable.
    device->setClientArrays(CLIENT_ARRAY_VERTEX | (CLIENT_ARRAY_TEXCOORD0 << 1));
    EXPECT_EQ(recording::take(),
              (Calls{call("glEnableClientState", GL_VERTEX_ARRAY), call("glClientActiveTextureARB", GL_TEXTURE1_ARB),
                     call("glEnableClientState", GL_TEXTURE_COORD_ARRAY)}));
    // Colour and unit 0 are new, unit 1 is dropped and the vertex array stays on, so the vertex
    // array must not appear in the calls.
    device->setClientArrays(CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_COLOR | CLIENT_ARRAY_TEXCOORD0);
    EXPECT_EQ(
        recording::take(),
        (Calls{call("glEnableClientState", GL_COLOR_ARRAY), call("glClientActiveTextureARB", GL_TEXTURE0_ARB),
               call("glEnableClientState", GL_TEXTURE_COORD_ARRAY), call("glClientActiveTextureARB", GL_TEXTURE1_ARB),
               call("glDisableClientState", GL_TEXTURE_COORD_ARRAY)}));
    device->setClientArrays(CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_COLOR | CLIENT_ARRAY_TEXCOORD0);
    EXPECT_TRUE(recording::take().empty());

    // Three binds but two calls: the repeat of buffer 7 is dropped, and the index buffer is
    // tracked apart from the vertex buffer.
    device->bindVertexBuffer(7);
    device->bindVertexBuffer(7);
    device->bindIndexBuffer(8);
    EXPECT_EQ(recording::take(), (Calls{call("glBindBufferARB", GL_ARRAY_BUFFER_ARB, 7),
                                        call("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 8)}));
}

TEST_F(RasterCache, DrawingOutsideTheCacheFindsNoBufferNoArrayAndAWritableColour)
{
    device->setColorMask(false, false, false, true);
    device->bindVertexBuffer(7);
    device->bindIndexBuffer(8);
    device->setClientArrays(CLIENT_ARRAY_VERTEX | (CLIENT_ARRAY_TEXCOORD0 << 1));
    recording::take();

    device->beginExternalDrawing();
    const Calls calls = recording::take();
    // Each call is searched for anywhere in the list, so neither the order nor additional calls
    // matter to this test.
    for (const std::string& expected :
         {call("glDisableClientState", GL_VERTEX_ARRAY), call("glDisableClientState", GL_TEXTURE_COORD_ARRAY),
          call("glBindBufferARB", GL_ARRAY_BUFFER_ARB, 0), call("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 0),
          call("glClientActiveTextureARB", GL_TEXTURE0_ARB), call("glColorMask", GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)})
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    // The cached values must follow what was sent to GL; a stale mask would make a later
    // setClientArrays skip an enable that GL needs.
    EXPECT_EQ(device->currentClientArrays, 0u);
    EXPECT_EQ(device->clientActiveUnit, 0);
}

}  // namespace
