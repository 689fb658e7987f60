// Render targets on Mesa: drawn into through makeCurrent, then sampled as a texture — a 2D
// target, each face of a cube target, the smallest level of a mipmapped target and a float
// target — and the window's viewport and frame buffer given back.
#include "opengl/render_target.h"
#include "tests/opengl/gl_fixture.h"

using glfixture::near;
using glfixture::Pixel;
using glfixture::SIZE;

namespace {

class RenderTargets : public glfixture::RealContext {
protected:
    // Clears the target (or its current face) to a colour, then returns to the window.
    void fill(RenderTarget* target, float r, float g, float b)
    {
        ASSERT_TRUE(target->makeCurrent());
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_TRUE(target->finishDrawing());
        ASSERT_TRUE(device->makeCurrent());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(RenderTargets, ATwoDimensionalTargetIsDrawnIntoAndSampled)
{
    const int index = device->createRenderTarget(16, 16, RENDER_TARGET_RGBA8, false, false);
    ASSERT_GE(index, 0);
    RenderTarget* target = device->renderTarget(index);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isLost());

    ASSERT_TRUE(target->makeCurrent());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the target's left half turns red: the sample shows the target's own picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 16);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    ASSERT_TRUE(device->makeCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], SIZE);
    EXPECT_TRUE(near(pixelAt(16, 16), {0, 0, 0, 0}));  // the window was not drawn into

    useTexture(index);
    drawQuad();
    EXPECT_TRUE(near(pixelAt(4, 16), {255, 0, 0, 255})) << pixelAt(4, 16);
    EXPECT_TRUE(near(pixelAt(28, 16), {0, 0, 255, 255})) << pixelAt(28, 16);
}

TEST_F(RenderTargets, EachCubeFaceHoldsWhatWasDrawnForIt)
{
    const int index = device->createRenderTarget(8, 8, RENDER_TARGET_RGBA8, true, false);
    ASSERT_GE(index, 0);
    RenderTarget* target = device->renderTarget(index);
    const float colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        ASSERT_TRUE(target->setCubeFace(face));
        fill(target, colours[face][0], colours[face][1], colours[face][2]);
    }
    for (int face = 0; face < 6; ++face) {
        useTexture(index);
        drawQuadAt(directions[face][0], directions[face][1], directions[face][2]);
        const Pixel expected = {
            {int(colours[face][0] * 255), int(colours[face][1] * 255), int(colours[face][2] * 255), 255}};
        EXPECT_TRUE(near(pixelAt(16, 16), expected)) << "face " << face << " " << pixelAt(16, 16);
    }
}

TEST_F(RenderTargets, MipmapsFollowTheDrawing)
{
    const int index = device->createRenderTarget(16, 16, RENDER_TARGET_RGBA8, false, true);
    ASSERT_GE(index, 0);
    RenderTarget* target = device->renderTarget(index);
    for (float green : {1.0f, 0.5f}) {
        fill(target, 0, green, 0);
        useTexture(index);
        // A 2 × 2 pixel quad shows the whole 16 × 16 image: the sample comes from the small
        // levels, which exist only when they were rebuilt from the new drawing.
        glViewport(0, 0, 2, 2);
        drawQuad();
        glViewport(0, 0, SIZE, SIZE);
        EXPECT_TRUE(near(pixelAt(0, 0), {0, int(green * 255), 0, 255}, 3)) << pixelAt(0, 0);
        device->applyState();  // moves the unit away, as the next draw would
    }
}

TEST_F(RenderTargets, FloatTargetsHoldValuesAboveOne)
{
    const int index = device->createRenderTarget(4, 4, RENDER_TARGET_RGBA16F, false, false);
    ASSERT_GE(index, 0);
    RenderTarget* target = device->renderTarget(index);
    ASSERT_TRUE(target->makeCurrent());
    glClearColor(2.5f, 0.25f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    float value[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, value);
    EXPECT_FLOAT_EQ(value[0], 2.5f);
    EXPECT_FLOAT_EQ(value[1], 0.25f);
    ASSERT_TRUE(device->makeCurrent());
}

}  // namespace
