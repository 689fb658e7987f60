// The application's console commands through the console's interpreter: the camera
// commands of the framework, the demo commands answering through the chain, "quit" closing
// the main window, a command given without any console, and the timeline's pause, seek and
// time with the wrap past its end.
#include <gtest/gtest.h>

#include <string>

#include "app/app_framework.h"
#include "console/console_window.h"
#include "platform/frame_window.h"
#include "tests/support/test_support.h"

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

class ConsoleApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    double timelineLength() override { return length; }
    void onTimelineChanged(bool jumped) override { changes.push_back(jumped ? 'j' : (paused ? 'p' : 'r')); }
    double length = 112;
    std::string changes;  // j: jumped, p: paused, r: resumed
};

class ClosingWindow : public platform::FrameWindow {
public:
    void onClose() override { ++closes; }
    int closes = 0;
};

class ConsoleTest : public ::testing::Test {
protected:
    ScratchDir dir;
    EnvGuard config{"XDG_CONFIG_HOME", dir.path().c_str()};
    ConsoleApp app;

    // The answer of one command, as the interpreter gives it.
    std::string answer(const char* line)
    {
        TextString result;
        ConsoleEffects effects;
        interpretConsoleCommand(app, line, result, effects);
        return result.c_str();
    }
};

}  // namespace

TEST_F(ConsoleTest, SetposAndSetanglesReadThreeNumbersInAnySpelling)
{
    for (const char* line : {"setpos 1,-2,3", "setpos 1 -2 3", "setpos 1, -2, 3", "SETPOS 1,-2,3"}) {
        app.position = Vector3(9, 9, 9);
        EXPECT_EQ(answer(line), "Command OK") << line;
        EXPECT_EQ(answer("pos"), "(1.000000, -2.000000, 3.000000)") << line;
    }
    EXPECT_EQ(answer("setangles 0.5,-0.25,2"), "Command OK");
    EXPECT_EQ(answer("angles"), "(0.500000, -0.250000, 2.000000)");
    EXPECT_EQ(answer("pos"), "(1.000000, -2.000000, 3.000000)");  // angles left the position alone
}

TEST_F(ConsoleTest, SetposWithFewerNumbersKeepsTheMissingCoordinates)
{
    const struct {
        const char* line;
        const char* pos;
    } cases[] = {
        {"setpos 7", "(7.000000, 2.000000, 3.000000)"},
        {"setpos 7,8", "(7.000000, 8.000000, 3.000000)"},
        {"setpos 7,", "(7.000000, 2.000000, 3.000000)"},
        {"setpos -", "(1.000000, 2.000000, 3.000000)"},
        {"setpos", "(1.000000, 2.000000, 3.000000)"},
        {"setpos 1e3", "(1.000000, 0.000000, 3.000000)"},  // the exponent is a name token
    };
    for (const auto& c : cases) {
        app.position = Vector3(1, 2, 3);
        EXPECT_EQ(answer(c.line), "Command OK") << c.line;
        EXPECT_EQ(answer("pos"), c.pos) << c.line;
    }
}

TEST_F(ConsoleTest, DemoCommandsAnswerThroughTheChain)
{
    EXPECT_EQ(answer("demostop"), "No demo active");
    EXPECT_EQ(answer("foo"), "Invalid command. Type help for a list of valid commands.");
}

TEST_F(ConsoleTest, QuitPostsACloseToTheMainWindowAndCommandsRunWithoutAConsole)
{
    ClosingWindow window;
    app.m_pMainWnd = &window;
    TextString result;
    ConsoleWindow::execute(app, nullptr, "quit", result);
    while (app.isMessageWaiting())
        app.PumpMessage();
    EXPECT_EQ(window.closes, 1);
    app.m_pMainWnd = nullptr;
    ConsoleWindow::execute(app, nullptr, "quit", result);  // no window: nothing to close

    ConsoleWindow::execute(app, nullptr, "setpos 4,5,6", result);
    EXPECT_EQ(app.position.y, 5.0f);
}

TEST_F(ConsoleTest, PauseSeekAndTimeAnswerWithTheTimelinesTime)
{
    app.time = 12.5;
    EXPECT_EQ(answer("time"), "12.500 s");
    EXPECT_EQ(answer("pause"), "Paused at 12.500 s");
    EXPECT_EQ(answer("time"), "12.500 s (paused)");
    EXPECT_EQ(answer("seek 75"), "75.000 s (paused)");  // a seek keeps the pause
    EXPECT_EQ(answer("PAUSE"), "Playing from 75.000 s");
    EXPECT_EQ(app.changes, "pjr");
    for (const char* bad : {"seek", "seek abc", "seek 7x", "seek 1e999", "seek nan"}) {
        EXPECT_EQ(answer(bad), "Usage: seek T (a time in seconds)") << bad;
        EXPECT_DOUBLE_EQ(app.time, 75.0) << bad;
    }
    EXPECT_EQ(app.changes, "pjr");  // a refused seek moves nothing
}

TEST_F(ConsoleTest, ASeekPastTheEndOrBeforeTheStartWrapsRoundTheTimeline)
{
    const struct {
        double length, to, time;
    } cases[] = {
        {112, 75, 75},       {112, 200, 88}, {112, -3, 109}, {112, 112, 0},
        {112, 335.5, 111.5}, {0, -3, 0},     {0, 500, 500},  // without a length: no end, nothing before 0
    };
    for (const auto& c : cases) {
        app.length = c.length;
        app.seekTimeline(c.to);
        EXPECT_NEAR(app.time, c.time, 1e-9) << c.length << " " << c.to;
    }
    app.length = 112;
    EXPECT_EQ(answer("seek -5"), "107.000 s");
    EXPECT_EQ(answer("seek 1.5e2"), "38.000 s");
}
