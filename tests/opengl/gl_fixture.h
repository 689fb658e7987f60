// A small real GL context for the tests under Xvfb: a hidden 32 × 32 window, the extension
// flags and entry points of Mesa's context, the initial state, a render device, and
// helpers that draw a textured quad and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "opengl/extensions.h"
#include "opengl/gl_entry_points.h"
#include "opengl/gl_initial_state.h"
#include "opengl/opengl_render_device.h"
#include "platform/gl_context.h"

namespace glfixture {

constexpr int SIZE = 32;

// An RGBA pixel read back from the frame buffer, 0–255 per channel.
struct Pixel {
    int v[4];
    int operator[](int i) const { return v[i]; }
};

class RealContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.create(SIZE, SIZE)) << "no GL context (run under xvfb-run)";
        loadExtensions();
        gl = loadGLEntryPoints();
        setInitialGLState(gl, false);
        device.reset(new OpenGLRenderDevice(&context.window(), gl));
        device->setWindowViewport(SIZE, SIZE);
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        if (device)
            device->releaseAll();
        device.reset();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Applies texture unit 0 = index with both halves replaced by the texture.
    void useTexture(int index)
    {
        device->pendingTexture[0] = index;
        device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
        device->applyState();
    }

    // A quad over the whole viewport with 2D texture coordinates (0, 0) bottom left to (1, 1).
    static void drawQuad()
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

    // The same quad with one 3D coordinate at every corner.
    static void drawQuadAt(float s, float t, float r)
    {
        glBegin(GL_QUADS);
        glTexCoord3f(s, t, r);
        glVertex2f(-1, -1);
        glTexCoord3f(s, t, r);
        glVertex2f(1, -1);
        glTexCoord3f(s, t, r);
        glVertex2f(1, 1);
        glTexCoord3f(s, t, r);
        glVertex2f(-1, 1);
        glEnd();
    }

    // Window pixel (x, y), y from the bottom.
    static Pixel pixelAt(int x, int y)
    {
        unsigned char rgba[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Pixel{{rgba[0], rgba[1], rgba[2], rgba[3]}};
    }

    platform::OffscreenGLContext context;
    GLEntryPoints gl;
    std::unique_ptr<OpenGLRenderDevice> device;
};

inline bool near(const Pixel& a, const Pixel& b, int tolerance = 2)
{
    for (int i = 0; i < 4; ++i)
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance)
            return false;
    return true;
}

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ")";
}

}  // namespace glfixture
