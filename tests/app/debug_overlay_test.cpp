// The overlay after the scene: the frame-rate counter and the debug overlay at their places
// and sizes, nothing without a font, the error line of rendering-API errors and the system's
// last error (shown once, then cleared).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/app_framework.h"
#include "app/debug_overlay.h"
#include "platform/system.h"

namespace {

// Holds the arguments of one drawText call; the text is a std::string of its own, so it stays
// valid after the caller's buffer is gone.
struct DrawnText {
    std::string text;
    float x, y, w, h;
};

// Replaces the drawing and the error query by members a test can read and set, so the overlay runs
// without a window or a rendering context.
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
        // Copy first, clear second: the returned text is the sole record of the errors once
        // pendingErrors is empty.
        t.assign(pendingErrors.c_str());
        pendingErrors.clear();  // collecting clears them
        return t;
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
    // The counter shows the median of 15 slots that start at 0, so it needs eight samples of 50
    // before the middle one is no longer 0.
    for (int i = 0; i < 8; ++i) {
        // Keeps the texts of the last pass only; the earlier passes draw a counter too.
        app.drawn.clear();
        app.overlay.draw(app);
    }
    ASSERT_EQ(app.drawn.size(), 2u);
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
    // The eight draws above moved the ring index from 0 to 8; a hidden counter that still counted
    // would give 9.
    EXPECT_EQ(app.overlay.counter.nextIndex(), 8);
}

TEST_F(DebugOverlayTest, ErrorsOfTheApiAndTheSystemShowOnceUnderErrors)
{
    app.showFps = false;
    app.showDebugInfo = true;
    app.pendingErrors = "GL_INVALID_ENUM,GL_INVALID_OPERATION";
    // Set directly before the draw, since a library call in between could overwrite errno.
    errno = ENOENT;
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);  // no debug text: only the error line
    EXPECT_EQ(app.drawn[0].text, "Errors:\nGL_INVALID_ENUM,GL_INVALID_OPERATION,No such file or directory");
    EXPECT_FLOAT_EQ(app.drawn[0].y, 0.6f);
    EXPECT_FLOAT_EQ(app.drawn[0].h, 0.04f);

    // Shown in the frame it was collected in only.
    app.drawn.clear();
    app.overlay.draw(app);
    EXPECT_TRUE(app.drawn.empty());
    // The system's code has to be reset along with the API errors, or each later overlay would
    // repeat it.
    EXPECT_EQ(platform::lastErrorCode(), 0);

    errno = EACCES;
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);
    // Without API errors the system's text follows the heading directly, with no comma in front.
    EXPECT_EQ(app.drawn[0].text, "Errors:\nPermission denied");
}

TEST_F(DebugOverlayTest, TryAgainCodesOfNonBlockingPollsAreNoErrors)
{
    app.showFps = false;
    app.showDebugInfo = true;
    for (int code : {EAGAIN, EINTR}) {
        app.drawn.clear();
        errno = code;
        app.overlay.draw(app);
        EXPECT_TRUE(app.drawn.empty()) << code;
        EXPECT_EQ(errno, 0) << code;  // cleared all the same
    }
    app.pendingErrors = "GL_INVALID_ENUM";
    // The ignored code must not hide an API error, nor leave a comma behind it.
    errno = EAGAIN;
    app.overlay.draw(app);
    ASSERT_EQ(app.drawn.size(), 1u);
    EXPECT_EQ(app.drawn[0].text, "Errors:\nGL_INVALID_ENUM");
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
