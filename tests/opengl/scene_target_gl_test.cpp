// The scene's framebuffer object on Mesa: a target larger than the window is drawn and read
// back whole, its 8-bit alpha kept; multisampling is resolved before it is read; the
// picture is shown in the window filtered to the window's rectangle; and the driver's limits
// and sample counts as a batch run checks them.
#include "opengl/scene_target.h"

#include <vector>

#include "opengl/render_target.h"
#include "tests/opengl/gl_fixture.h"

using glfixture::near;
using glfixture::Pixel;
using glfixture::SIZE;

namespace {

// The rows sit at a limit or just past it. 8192x4096 meets the renderbuffer and viewport limits
// exactly and passes, so the limit itself is allowed. 16x8193 breaks both the renderbuffer limit
// and the viewport height of 4096, and the expected text shows that the renderbuffer is named
// first.
TEST(SceneTargetLimits, ASizeBeyondALimitNamesIt)
{
    SceneTargetLimits limits;
    limits.maxRenderbufferSize = 8192;
    limits.maxViewportWidth = 16384;
    limits.maxViewportHeight = 4096;
    limits.maxTextureSize = 16384;
    struct Case {
        int width, height;
        const char* problem;
    } cases[] = {
        {8192, 4096, ""},
        {8193, 16, "GL_MAX_RENDERBUFFER_SIZE is 8192"},
        {16, 8193, "GL_MAX_RENDERBUFFER_SIZE is 8192"},
        {1024, 4097, "GL_MAX_VIEWPORT_DIMS is 16384x4096"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceneTargetSizeProblem(limits, c.width, c.height), c.problem) << c.width << "x" << c.height;
    // 4096x16 still fits the renderbuffer and viewport limits above, so the lowered texture limit
    // is the one left to be named.
    limits.maxTextureSize = 2048;
    EXPECT_EQ(sceneTargetSizeProblem(limits, 4096, 16), "GL_MAX_TEXTURE_SIZE is 2048");
}

// The request is capped at the driver's maximum, and a single sample counts as none: with a
// maximum of 1, asking for 4 gives 0. A request under the maximum passes unrounded, as 6 of 8
// does.
TEST(SceneTargetLimits, SamplesStepDownToWhatTheDriverHolds)
{
    SceneTargetLimits limits;
    const struct {
        int maxSamples, asked, obtained;
    } cases[] = {{4, 6, 4}, {4, 4, 4}, {4, 2, 2}, {8, 6, 6}, {1, 4, 0}, {0, 2, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        limits.maxSamples = c.maxSamples;
        EXPECT_EQ(sceneTargetSamples(limits, c.asked), c.obtained) << c.asked << " of " << c.maxSamples;
    }
}

class SceneTargets : public glfixture::RealContext {
protected:
    void SetUp() override
    {
        glfixture::RealContext::SetUp();
        if (!hasSceneTargets(gl))
            GTEST_SKIP() << "needs framebuffer blits (OpenGL 3.0)";
    }

    // The picture's pixels, bottom row first, RGBA.
    std::vector<unsigned char> readPicture(const SceneTarget& target)
    {
        // Reads through the read binding and then sets that binding back to 0, so that later
        // glReadPixels calls see the window again. The buffer has no room for row padding, which
        // the pack alignment of 1 matches for any width.
        target.bindForReading();
        std::vector<unsigned char> rgba(static_cast<size_t>(target.width()) * target.height() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return rgba;
    }

    static void clearTo(float r, float g, float b, float a)
    {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

TEST_F(SceneTargets, ATargetLargerThanTheWindowIsDrawnAndReadWholeWithItsAlpha)
{
    SceneTarget target(*device);
    ASSERT_TRUE(target.prepare(200, 100, 0, RENDER_TARGET_RGBA8));
    target.beginScene();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    clearTo(0, 0, 1, 0.5f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(190, 90, 10, 10);  // the top right corner, beyond the 32 x 32 window
    clearTo(1, 0, 0, 0.25f);
    glDisable(GL_SCISSOR_TEST);
    target.finishScene();

    const std::vector<unsigned char> rgba = readPicture(target);
    const auto at = [&rgba](int x, int y) {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * 200 + x) * 4];
        return Pixel{{p[0], p[1], p[2], p[3]}};
    };
    // 0.5 x 255 is 127.5 and may be stored as 127 or 128, hence the tolerance of 1; 0.25 gives
    // 63.75, near 64. Column 195 lies inside the scissored corner (190 to 199), column 185 to the
    // left of it.
    EXPECT_TRUE(near(at(0, 0), {0, 0, 255, 128}, 1)) << at(0, 0);
    EXPECT_TRUE(near(at(195, 95), {255, 0, 0, 64}, 1)) << at(195, 95);
    EXPECT_TRUE(near(at(185, 95), {0, 0, 255, 128}, 1)) << at(185, 95);
}

TEST_F(SceneTargets, MultisamplingIsResolvedBeforeThePictureIsRead)
{
    SceneTarget target(*device);
    ASSERT_TRUE(target.prepare(64, 64, 4, RENDER_TARGET_RGBA8));
    // prepare can succeed with fewer samples than asked, even with none; the edge would then have
    // no partly covered pixels to count.
    if (target.samples() == 0)
        GTEST_SKIP() << "the driver multisamples no framebuffer object";
    target.beginScene();
    clearTo(0, 0, 0, 1);
    device->setDepthTest(false);
    device->setFaceCulling(false);
    device->applyState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);  // a slanted edge crosses every row
    // With identity matrices -1 to 1 spans the 64 pixels, so 0.9 lies at 60.8. The slanted edge is
    // the line x + y = 60.8, which covers about a third of each pixel whose column and row add up
    // to 60. There are 61 such pixels, and the count below asks for 32.
    glVertex2f(-1, -1);
    glVertex2f(0.9f, -1);
    glVertex2f(-1, 0.9f);
    glEnd();
    target.finishScene();

    const std::vector<unsigned char> rgba = readPicture(target);
    int partly = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        partly += rgba[i] > 20 && rgba[i] < 235;
    EXPECT_GE(partly, 32) << "no pixel of the edge is partly covered";
    EXPECT_EQ(rgba[0], 255);  // inside, bottom left
}

TEST_F(SceneTargets, ThePictureIsShownInTheWindowFilteredToItsRectangle)
{
    SceneTarget target(*device);
    ASSERT_TRUE(target.prepare(16, 16, 0, RENDER_TARGET_RGBA8));
    target.beginScene();
    clearTo(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 16);
    clearTo(1, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    target.finishScene();

    target.present(0, 0, SIZE, SIZE);
    EXPECT_TRUE(near(pixelAt(2, 16), {255, 0, 0, 255})) << pixelAt(2, 16);
    EXPECT_TRUE(near(pixelAt(29, 16), {0, 0, 255, 255})) << pixelAt(29, 16);
    // Each texel covers two pixels: those at the seam blend both halves.
    const Pixel seam = pixelAt(15, 16);
    // Pixel 15 has its centre at 15.5, or 7.75 in texels, a quarter of the way from the centre of
    // texel 7 to that of texel 8. Linear filtering gives about 191 red and 64 blue, where nearest
    // would give pure red.
    EXPECT_TRUE(seam[0] > 100 && seam[0] < 220 && seam[2] > 30 && seam[2] < 160) << seam;
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
}

TEST_F(SceneTargets, TheSameRequestKeepsTheTargetAndANewSizeRemakesIt)
{
    SceneTarget target(*device);
    ASSERT_TRUE(target.prepare(40, 30, 0, RENDER_TARGET_RGBA8));
    target.beginScene();
    clearTo(0, 1, 0, 1);
    target.finishScene();
    ASSERT_TRUE(target.prepare(40, 30, 0, RENDER_TARGET_RGBA8));
    // Byte 1 is the green of the bottom left pixel: it shows that the repeated request left the
    // storage drawn above in place.
    EXPECT_EQ(readPicture(target)[1], 255) << "the picture was made again";

    ASSERT_TRUE(target.prepare(20, 10, 0, RENDER_TARGET_RGBA8));
    EXPECT_EQ(target.width(), 20);
    EXPECT_EQ(target.height(), 10);
    target.release();
    EXPECT_FALSE(target.exists());
    EXPECT_FALSE(target.prepare(0, 10, 0, RENDER_TARGET_RGBA8));
}

}  // namespace
