// Dynamic resolution through the application's frame loop on a real window: with a target
// frame rate, slow frames make the scene drawn at a smaller scale and shown filtered up to the
// window, while the overlay and the window's UI are still drawn at the window's own size; when
// the frames are quick again the scene comes back to the whole size. The scene, the overlay and
// the UI each draw one-pixel stripes: drawn at the window's size they stay sharp (neighbours
// differ by the whole range), filtered up they do not.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/graphics_app.h"
#include "opengl/render_device.h"
#include "platform/frame_window.h"

namespace {

constexpr int WIDTH = 160, HEIGHT = 120;
// The rows of the window each part draws its stripes in, from the bottom, over black: the
// scene's band (a quarter to nearly a half of its height, at any scale), the overlay's and the
// UI's.
constexpr int SCENE_ROW = 40, OVERLAY_FIRST_ROW = 100, UI_FIRST_ROW = 10, BAND = 8;

// White one-pixel columns on every other column of the viewport's rows [first, first + count),
// untextured and unblended.
void drawStripes(RenderDevice& device, int viewportWidth, int viewportHeight, int first, int count)
{
    device.applyState();  // the pending defaults: no texture, no blending
    device.setDepthTest(false);
    device.setFaceCulling(false);
    device.setColorMask(true, true, true, true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewportWidth, 0, viewportHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    for (int x = 0; x < viewportWidth; x += 2) {
        glVertex2f(x + 0.5f, static_cast<float>(first));
        glVertex2f(x + 0.5f, static_cast<float>(first + count));
    }
    glEnd();
}

// The share of neighbouring pixels in a window row that differ by nearly the whole range.
double sharpness(const std::vector<unsigned char>& rgb, int row)
{
    int sharp = 0;
    for (int x = 1; x < WIDTH; ++x)
        sharp += std::abs(rgb[(row * WIDTH + x) * 3] - rgb[(row * WIDTH + x - 1) * 3]) >= 200;
    return static_cast<double>(sharp) / (WIDTH - 1);
}

class StripesApp : public GraphicsApp {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    bool renderFrame() override
    {
        renderer->setScissor(false, 0, 0, 0, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        drawStripes(*renderer, viewport[2], viewport[3], viewport[3] / 4, viewport[3] / 5);
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    void drawOverlay() override { drawStripes(*renderer, WIDTH, HEIGHT, OVERLAY_FIRST_ROW, BAND); }
    void uiFinished() override
    {
        window.resize(static_cast<size_t>(WIDTH) * HEIGHT * 3);
        entryPoints().glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, window.data());
    }

    bool slow = false;
    std::vector<unsigned char> window;  // the whole picture of the last frame, bottom row first
};

// The window's UI: stripes in its own band.
class StripesWindow : public platform::FrameWindow {
public:
    void onFrameUi() override { drawStripes(*AppFramework::get()->renderer, WIDTH, HEIGHT, UI_FIRST_ROW, BAND); }
};

class DynamicResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Rect rect;
        rect.right = WIDTH;
        rect.bottom = HEIGHT;
        ASSERT_TRUE(window.create("dynamic resolution", rect, false));
        ASSERT_TRUE(app.initGraphics(&window, 0, false, 0));
        app.setViewport(WIDTH, HEIGHT);
        app.m_pMainWnd = &window;
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        app.exitGraphics(&window);
        window.destroyWindow();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.OnIdle(0);
    }

    StripesApp app;
    StripesWindow window;
};

}  // namespace

TEST_F(DynamicResolution, SlowFramesLowerTheScenesScaleAndTheUiStaysSharp)
{
    app.setTargetFps(60);
    frames(5);
    EXPECT_EQ(app.sceneSurface().scale(), 1.0f);
    EXPECT_GE(sharpness(app.window, SCENE_ROW), 0.9) << "the scene at the whole size";

    app.slow = true;  // 30 ms a frame, over the 16.7 ms of 60 frames a second
    frames(12);
    const SceneSurface& surface = app.sceneSurface();
    EXPECT_LT(surface.scale(), 0.9f);
    EXPECT_TRUE(surface.inTarget());
    EXPECT_LT(surface.width(), WIDTH);
    EXPECT_LT(sharpness(app.window, SCENE_ROW), 0.2) << "the scene filtered up from " << surface.width();
    for (int row = OVERLAY_FIRST_ROW; row < OVERLAY_FIRST_ROW + BAND; row += 3)
        EXPECT_GE(sharpness(app.window, row), 0.9) << "the overlay, row " << row;
    for (int row = UI_FIRST_ROW; row < UI_FIRST_ROW + BAND; row += 3)
        EXPECT_GE(sharpness(app.window, row), 0.9) << "the UI, row " << row;

    app.slow = false;  // each step up takes a run of quick frames; a busy machine may delay one
    for (int i = 0; i < 600 && surface.scale() < 1.0f; ++i)
        frames(1);
    EXPECT_EQ(surface.scale(), 1.0f);
    EXPECT_FALSE(surface.inTarget()) << "at the whole size the scene goes straight into the window";
    EXPECT_GE(sharpness(app.window, SCENE_ROW), 0.9);
}

TEST_F(DynamicResolution, WithoutATargetSlowFramesKeepTheWholeSize)
{
    app.setTargetFps(0);
    app.slow = true;
    frames(8);
    EXPECT_EQ(app.sceneSurface().scale(), 1.0f);
    EXPECT_FALSE(app.sceneSurface().inTarget());
}
