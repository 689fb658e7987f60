// The demo's timeline under control, with its content: paused, the picture and the time hold
// while frames go on, and resuming moves on again; "seek 75" from the cavern shows the hall
// (white light, no red haze), as a run started there does.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "console/console_window.h"
#include "demo/scene_demo_app.h"
#include "opengl/frame_readback.h"
#include "platform/system.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

struct Picture {
    double time = 0;
    std::vector<uint8_t> rgb;
    double mean(int channel) const
    {
        double sum = 0;
        for (size_t i = channel; i < rgb.size(); i += 3)
            sum += rgb[i];
        return rgb.empty() ? 0 : sum / (rgb.size() / 3);
    }
    int largestDifference(const Picture& other) const
    {
        int largest = 0;
        for (size_t i = 0; i < rgb.size() && i < other.rgb.size(); ++i)
            largest = std::max(largest, std::abs(rgb[i] - other.rgb[i]));
        return largest;
    }
};

// The demo, run for a few frames at a fixed step; script acts on each frame and pictures
// keeps the finished scene of every frame (before the frame counter and the UI).
class TimelineApp : public SceneDemoApp {
public:
    std::function<void(TimelineApp&, int frame)> script;
    std::vector<Picture> pictures;

    void sceneFinished() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Picture p;
        p.time = drawnTime();
        p.rgb.resize(static_cast<size_t>(viewport[2]) * viewport[3] * 3);
        EXPECT_TRUE(readFramebufferRGB(coreGLEntryPoints(), viewport[2], viewport[3], p.rgb.data()));
        pictures.push_back(p);
        SceneDemoApp::sceneFinished();
        if (script)
            script(*this, static_cast<int>(pictures.size()));
    }
    std::string command(const char* line)
    {
        TextString answer;
        MainFrame* w = dynamic_cast<MainFrame*>(m_pMainWnd);
        ConsoleWindow::execute(*this, w ? w->console() : nullptr, line, answer);
        return answer.c_str();
    }
};

class TimelineControl : public ::testing::Test {
protected:
    ScratchDir config;
    EnvGuard xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    EnvGuard state{"XDG_STATE_HOME", config.path().c_str()};
    std::string startFolder = platform::workingDirectory();
    std::string content = testsupport::stagedBin();

    void SetUp() override
    {
        REQUIRE_DISPLAY();
        REQUIRE_STAGED_CONTENT();
    }
    ~TimelineControl() override { platform::setWorkingDirectory(startFolder); }

    void run(TimelineApp& app, double start, int frames)
    {
        app.options.windowed = true;
        app.options.sceneWidth = 160;
        app.options.sceneHeight = 120;
        app.options.noSound = true;
        app.options.fixedStep = 0.1;
        app.options.startTime = start;
        app.options.hasStartTime = true;
        app.options.dataDir = content;
        app.options.frames = frames;
        ASSERT_TRUE(app.InitInstance());
        app.Run();
    }
};

}  // namespace

TEST_F(TimelineControl, PausedThePictureAndTheTimeHoldWhileFramesGoOn)
{
    TimelineApp app;
    std::string paused, resumed;
    app.script = [&](TimelineApp& a, int frame) {
        if (frame == 3)
            paused = a.command("pause");
        if (frame == 9)
            resumed = a.command("pause");
    };
    run(app, 30, 12);  // the fire burns: particles would move every frame
    ASSERT_EQ(app.pictures.size(), 12u);
    EXPECT_EQ(paused, "Paused at 30.300 s");
    EXPECT_EQ(resumed, "Playing from 30.300 s");
    for (int f = 4; f <= 9; ++f) {
        EXPECT_NEAR(app.pictures[f - 1].time, 30.3, 1e-4) << "frame " << f;
        EXPECT_LE(app.pictures[f - 1].largestDifference(app.pictures[2]), 2) << "frame " << f;
    }
    EXPECT_NEAR(app.pictures[11].time, 30.6, 1e-4);
    EXPECT_GT(app.pictures[11].largestDifference(app.pictures[2]), 20);  // it moves again
}

TEST_F(TimelineControl, SeekingToSeventyFiveFromTheCavernShowsTheHall)
{
    TimelineApp seeking;
    std::string answer;
    seeking.script = [&](TimelineApp& a, int frame) {
        if (frame == 2)
            answer = a.command("seek 75");
    };
    run(seeking, 10, 6);
    ASSERT_EQ(seeking.pictures.size(), 6u);
    EXPECT_EQ(answer, "75.000 s");
    const Picture& cavern = seeking.pictures[1];
    const Picture& hall = seeking.pictures[5];
    EXPECT_NEAR(hall.time, 75.4, 1e-4);
    // The cavern is red haze; the hall is lit white.
    EXPECT_LT(cavern.mean(1), 0.3 * cavern.mean(0));
    EXPECT_GT(hall.mean(1), 0.6 * hall.mean(0));
    EXPECT_GT(hall.mean(2), 0.5 * hall.mean(0));

    // As a run started in the hall shows it.
    platform::setWorkingDirectory(startFolder);
    TimelineApp direct;
    run(direct, 75, 4);
    ASSERT_EQ(direct.pictures.size(), 4u);
    const Picture& there = direct.pictures[3];
    EXPECT_NEAR(there.time, 75.4, 1e-4);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(hall.mean(c), there.mean(c), 6.0) << "channel " << c;
}
