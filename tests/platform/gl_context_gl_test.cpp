// The GL context of a hidden window: pixel format as requested, the sample count stepped
// down when the system cannot give it, rendering into the back buffer readable.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl_context.h"

TEST(GLContext, HiddenWindowGivesRequestedBitsAndReadableBackBuffer)
{
    platform::OffscreenGLContext gl;
    ASSERT_TRUE(gl.create(32, 16));
    EXPECT_GE(gl.info().alphaBits, 8);
    EXPECT_GE(gl.info().depthBits, 24);

    glClearColor(1.0f, 0.5f, 0.0f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_NEAR(pixel[3], 64, 1);  // destination alpha exists: the fog passes need it
}

TEST(GLContext, UnavailableSampleCountStepsDown)
{
    platform::GLContextRequest request;
    request.samples = 6;  // more than a software rasteriser offers
    platform::OffscreenGLContext gl;
    ASSERT_TRUE(gl.create(16, 16, request));
    // The window exists (a failed request for 6 would have ended the program) and has one
    // of the counts on the way down.
    const int s = gl.info().samples;
    EXPECT_TRUE(s == 6 || s == 4 || s == 2 || s == 0) << s;
    EXPECT_GE(gl.info().alphaBits, 8);
}

TEST(GLContext, ProcAddressesResolve)
{
    platform::OffscreenGLContext gl;
    ASSERT_TRUE(gl.create(8, 8));
    EXPECT_NE(platform::getGLProcAddress("glActiveTextureARB"), nullptr);
}
