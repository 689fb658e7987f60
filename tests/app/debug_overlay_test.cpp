// The overlay after the scene: the frame-rate counter and the debug overlay at their places
// and sizes, nothing without a font, the error line of rendering-API errors and the system's
// last error (shown once, then cleared).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/app_framework.h"
#include "app/debug_overlay.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace {

// Holds the arguments of one drawText call; the text is a std::string of its own, so it stays
// valid after the caller's buffer is gone.
struct DrawnText {
    std::string text;
    float x, y, w, h;
};

class OverlayApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    void drawText(const char* text, float x, float y, float w, float h) override
    {
        drawn.push_back({text, x, y, w, h});
    }
    TextString collectErrors() override
    {
        TextString t;
        t.assign(pendingErrors.c_str());
        pendingErrors.clear();  // collecting clears them
        return t;
    }
    void describeForOverlay(DebugInfo& info) override
    {
        info.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
        info.drawPath = "batched";
        info.fogDistance = "texture";
        info.sceneWidth = 800;
        info.sceneHeight = 600;
        info.phase = "hall";
    }
    // The texts of the overlay's specified steps: all but the run's description below them.
    std::vector<DrawnText> specified() const
    {
        std::vector<DrawnText> texts;
        for (const DrawnText& d : drawn)
            if (d.y != DebugOverlay::INFO_Y)
                texts.push_back(d);
        return texts;
    }
    std::vector<DrawnText> drawn;
    std::string pendingErrors;
};

class DebugOverlayTest : public ::testing::Test {
protected:
    OverlayApp app;
    DebugOverlayTest()
    {
        // Stands for a loaded font; the test without a font sets −1 instead.
        app.fontTexture = 3;
        // 20 ms per frame, so the counter's rate is 1 / 0.02 = 50.
        app.frameTime = 0.02f;
        // An error code left by an earlier test or library call would otherwise add an error line
        // to the first overlay.
        platform::clearLastError();
    }
};

}  // namespace

TEST_F(DebugOverlayTest, NothingIsDrawnWithoutAFontWhateverTheFlags)
{
    app.fontTexture = -1;
    app.showFps = true;
    app.showDebugInfo = true;
    app.debugText.assign("x");
    // Collecting empties this string, so finding it unchanged afterwards shows that the overlay
    // returned before asking for errors.
    app.pendingErrors = "GL_INVALID_ENUM";
    app.overlay.draw(app);
    EXPECT_TRUE(app.drawn.empty());
    EXPECT_EQ(app.pendingErrors, "GL_INVALID_ENUM");  // still pending for a later overlay
}

TEST_F(DebugOverlayTest, CounterAndDebugTextAtTheirPlaces)
{
    app.showFps = true;
    app.showDebugInfo = true;
    app.debugText.assign("camera free");
    for (int i = 0; i < 8; ++i) {
        app.drawn.clear();
        app.overlay.draw(app);
    }
    ASSERT_EQ(app.drawn.size(), 3u);  // and the run's description last
    EXPECT_FLOAT_EQ(app.drawn[2].y, DebugOverlay::INFO_Y);
    EXPECT_EQ(app.drawn[0].text, "50");
    EXPECT_FLOAT_EQ(app.drawn[0].x, 0.02f);
    EXPECT_FLOAT_EQ(app.drawn[0].y, 0.02f);
    EXPECT_FLOAT_EQ(app.drawn[0].w, 0.035f);
    EXPECT_FLOAT_EQ(app.drawn[0].h, 0.05f);
    EXPECT_EQ(app.drawn[1].text, "Debug:\ncamera free");
    EXPECT_FLOAT_EQ(app.drawn[1].x, 0.02f);
    EXPECT_FLOAT_EQ(app.drawn[1].y, 0.3f);
    EXPECT_FLOAT_EQ(app.drawn[1].w, 0.025f);
    EXPECT_FLOAT_EQ(app.drawn[1].h, 0.04f);

    // Hidden, the counter neither draws nor counts.
    app.showFps = false;
    app.showDebugInfo = false;
    app.drawn.clear();
    app.overlay.draw(app);
    EXPECT_TRUE(app.drawn.empty());
    EXPECT_EQ(app.overlay.counter.nextIndex(), 8);
}

TEST_F(DebugOverlayTest, ErrorsOfTheApiAndTheSystemShowOnceUnderErrors)
{
    app.showFps = false;
    app.showDebugInfo = true;
    app.pendingErrors = "GL_INVALID_ENUM,GL_INVALID_OPERATION";
    errno = ENOENT;
    app.overlay.draw(app);
    ASSERT_EQ(app.specified().size(), 1u);  // no debug text: only the error line
    EXPECT_EQ(app.specified()[0].text, "Errors:\nGL_INVALID_ENUM,GL_INVALID_OPERATION,No such file or directory");
    EXPECT_FLOAT_EQ(app.specified()[0].y, 0.6f);
    EXPECT_FLOAT_EQ(app.specified()[0].h, 0.04f);

    // Shown in the frame it was collected in only.
    app.drawn.clear();
    app.overlay.draw(app);
    EXPECT_TRUE(app.specified().empty());
    EXPECT_EQ(platform::lastErrorCode(), 0);

    errno = EACCES;
    app.overlay.draw(app);
    ASSERT_EQ(app.specified().size(), 1u);
    EXPECT_EQ(app.specified()[0].text, "Errors:\nPermission denied");
}

TEST_F(DebugOverlayTest, TryAgainCodesOfNonBlockingPollsAreNoErrors)
{
    app.showFps = false;
    app.showDebugInfo = true;
    for (int code : {EAGAIN, EINTR}) {
        app.drawn.clear();
        errno = code;
        app.overlay.draw(app);
        EXPECT_TRUE(app.specified().empty()) << code;
        EXPECT_EQ(errno, 0) << code;  // cleared all the same
    }
    app.pendingErrors = "GL_INVALID_ENUM";
    errno = EAGAIN;
    app.overlay.draw(app);
    ASSERT_EQ(app.specified().size(), 1u);
    EXPECT_EQ(app.specified()[0].text, "Errors:\nGL_INVALID_ENUM");
}

TEST(DebugOverlayErrors, SystemTextJoinsTheApiErrors)
{
    const struct {
        const char* api;
        const char* system;
        const char* line;
    } cases[] = {
        {"", "", ""},
        {"GL_OUT_OF_MEMORY", "", "GL_OUT_OF_MEMORY"},
        {"", "Broken pipe", "Broken pipe"},
        {"GL_INVALID_VALUE", "Broken pipe", "GL_INVALID_VALUE,Broken pipe"},
    };
    for (const auto& c : cases) {
        TextString errors;
        errors.assign(c.api);
        // Extends the text in place; the comma appears only when both parts have text.
        appendSystemError(errors, c.system);
        EXPECT_STREQ(errors.c_str(), c.line);
    }
}

TEST_F(DebugOverlayTest, BelowTheErrorsTheRunDescribesItselfAsTheStatsCommandDoes)
{
    app.showFps = false;
    app.showDebugInfo = true;
    app.time = 70.25;
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);  // no debug text and no error: the description alone
    const DrawnText& info = app.drawn[0];
    EXPECT_FLOAT_EQ(info.x, 0.02f);
    EXPECT_FLOAT_EQ(info.y, DebugOverlay::INFO_Y);
    EXPECT_GT(info.y, 0.6f + 2 * 0.04f - 1e-6f);  // below the two lines of the error report
    const std::string expectedStart =
        "Renderer: llvmpipe (LLVM 15.0.6, 256 bits)\n"
        "Draw path: batched, fog distance: texture\n"
        "Scene: 800x600, show 70.25 s, hall\n";
    EXPECT_EQ(info.text.compare(0, expectedStart.size(), expectedStart), 0) << info.text;
    // The frame times as "stats" has them, with line feeds alone, and then the GL errors.
    TextString stats;
    app.frameStats.describe(app.frameStats.lastSecond(), stats, 2);
    stats.replaceAll("\r\n", "\n");
    EXPECT_NE(info.text.find(stats.c_str()), std::string::npos) << info.text;
    EXPECT_EQ(info.text.find('\r'), std::string::npos);
    EXPECT_EQ(info.text.substr(info.text.rfind('\n') + 1), "GL errors: none");
    // Its lines fit under the error report on the screen.
    const size_t lines = std::count(info.text.begin(), info.text.end(), '\n') + 1;
    EXPECT_LE(info.y + lines * info.h, 1.0f) << info.text;

    // A frame with GL errors shows them under "Errors:" once, and the description keeps them.
    app.pendingErrors = "GL_INVALID_ENUM";
    app.paused = true;
    app.drawn.clear();
    app.overlay.draw(app);
    app.drawn.clear();
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);
    EXPECT_NE(app.drawn[0].text.find("show 70.25 s (paused), hall"), std::string::npos) << app.drawn[0].text;
    EXPECT_EQ(app.drawn[0].text.substr(app.drawn[0].text.rfind('\n') + 1), "GL errors: GL_INVALID_ENUM (in 1 frame)");
}

TEST_F(DebugOverlayTest, TheStageSplitFitsOnScreenOnceASecondIsTimed)
{
    // A second of frames: the description has the frame line with its median and p95.
    app.showFps = false;
    app.showDebugInfo = true;
    for (int i = 0; i < 30; ++i) {
        app.frameStats.begin(STAGE_SCENE);
        platform::sleepMilliseconds(1);
        app.frameStats.end(STAGE_SCENE);
        platform::sleepMilliseconds(40);
        app.frameStats.endFrame();
    }
    ASSERT_GT(app.frameStats.lastSecond().frames, 0);
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);
    const std::string& text = app.drawn[0].text;
    EXPECT_NE(text.find(", median "), std::string::npos) << text;
    EXPECT_NE(text.find(" ms, p95 "), std::string::npos) << text;
    EXPECT_NE(text.find("scene "), std::string::npos) << text;
    const size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_LE(DebugOverlay::INFO_Y + lines * DebugOverlay::INFO_CHAR_HEIGHT, 1.0f) << text;
    size_t longest = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LE(0.02f + longest * DebugOverlay::INFO_CHAR_WIDTH, 1.0f) << text;
}
