// The application object's loop: a false renderFrame on the very first frame still swaps and
// then ends the program with status 0; a pending window request turns the closing of the
// main window into the creation of the next one; the fixed step moves the timeline also in
// steps far below a float's precision, and not while it is paused; the working directory
// becomes the program's own folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_framework.h"
#include "platform/frame_window.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

namespace {

class LoopApp;

// A main window without a native window: it records what happens to it.
class StubWindow : public platform::FrameWindow {
public:
    StubWindow(LoopApp* app, int request);
    int onCreate() override;
    void onClose() override { destroyWindow(); }

    LoopApp* app;
    int request;
};

class LoopApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    platform::FrameWindow* createMainWindow(int request) override
    {
        requests.push_back(request);
        return new StubWindow(this, request);
    }
    bool renderFrame() override
    {
        ++frames;
        if (onFrame)
            return onFrame(*this);
        return true;
    }
    void swapBuffers() override { ++swaps; }
    bool init() override
    {
        ++inits;
        return true;
    }
    void exit() override { ++exits; }

    std::vector<int> requests;
    std::vector<double> seen;  // the timeline time of each frame, where a test records it
    int frames = 0, swaps = 0, inits = 0, exits = 0;
    bool (*onFrame)(LoopApp&) = nullptr;
};

StubWindow::StubWindow(LoopApp* a, int r) : app(a), request(r)
{
    platform::Rect rect;
    rect.right = 64;
    rect.bottom = 48;
    create("Render", rect, false);
}

int StubWindow::onCreate()
{
    app->windowRequest = WINDOW_NONE;
    return 0;
}

class AppLoop : public ::testing::Test {
protected:
    testsupport::ScratchDir config;
    testsupport::EnvGuard xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    std::string startFolder = platform::workingDirectory();
    ~AppLoop() override { platform::setWorkingDirectory(startFolder); }
};

}  // namespace

TEST_F(AppLoop, RenderFrameFalseOnFirstFrameStillSwapsThenExitsWithZero)
{
    LoopApp app;
    app.onFrame = [](LoopApp&) { return false; };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.swaps, 1);
    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(app.requests, std::vector<int>{WINDOW_FROM_SETTINGS});
    // Exit wrote the key bindings.
    EXPECT_TRUE(testsupport::fileExists(config.file("Quorl/settings.toml")));
}

TEST_F(AppLoop, WindowRequestRecreatesTheMainWindow)
{
    LoopApp app;
    app.onFrame = [](LoopApp& a) {
        if (a.frames == 3) {  // like Alt-Enter: ask for a windowed window, close this one
            a.windowRequest = WINDOW_WINDOWED;
            a.m_pMainWnd->postClose();
        }
        return a.frames < 6;
    };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.requests, (std::vector<int>{WINDOW_FROM_SETTINGS, WINDOW_WINDOWED}));
    EXPECT_EQ(app.frames, 6);
    EXPECT_EQ(app.swaps, 6);
    EXPECT_EQ(app.exits, 1);  // exit runs once, at the very end
}

TEST_F(AppLoop, FramesOptionEndsTheRunAfterThatManyFrames)
{
    LoopApp app;
    app.options.frames = 4;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frames, 4);
}

TEST_F(AppLoop, FixedStepAdvancesTheTimelineExactly)
{
    const struct {
        double start, step;
        long frames;
        double time;
    } cases[] = {
        {10, 0.25, 5, 11.25},
        // 3 µs is below half a float's step at 100 s (7.6 µs): a float sum would stand still.
        {100, 0.000003, 2000, 100.006},
    };
    for (const auto& c : cases) {
        LoopApp app;
        app.options.frames = c.frames;
        app.options.fixedStep = c.step;
        app.options.startTime = c.start;
        app.options.hasStartTime = true;
        ASSERT_TRUE(app.InitInstance());
        app.Run();
        EXPECT_NEAR(app.time, c.time, 1e-9) << c.step;
        EXPECT_FLOAT_EQ(app.frameTime, static_cast<float>(c.step));
    }
}

TEST_F(AppLoop, WhilePausedTheTimelineStandsStillAndTheFramesGoOn)
{
    LoopApp app;
    app.options.frames = 10;
    app.options.fixedStep = 0.5;
    app.onFrame = [](LoopApp& a) {
        if (a.frames == 2)
            a.setPaused(true);  // frames 3 … 6 stand still
        if (a.frames == 6)
            a.setPaused(false);
        a.seen.push_back(a.time);
        return true;
    };
    ASSERT_TRUE(app.InitInstance());
    app.Run();
    EXPECT_EQ(app.frames, 10);
    EXPECT_EQ(app.seen, (std::vector<double>{0.5, 1, 1, 1, 1, 1, 1.5, 2, 2.5, 3}));
    EXPECT_FLOAT_EQ(app.frameTime, 0.5f);  // the frames' own step goes on meanwhile
}

TEST_F(AppLoop, WorkingDirectoryBecomesTheProgramFolder)
{
    testsupport::ScratchDir elsewhere;
    ASSERT_TRUE(platform::setWorkingDirectory(elsewhere.path()));
    LoopApp app;
    app.onFrame = [](LoopApp&) { return false; };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(platform::workingDirectory(), platform::programFolder());
    EXPECT_NE(platform::workingDirectory(), elsewhere.path());
    app.Run();
}
