// GraphicsApp on a real window under Xvfb: the context it builds (destination alpha,
// multisampling stepped down and switched on, the initial state, the renderer), the
// console's four questions, text pixels where they belong, a screenshot of a known frame
// saved upright from the scene area, and the release of everything at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/graphics_app.h"
#include "image/image_data.h"
#include "opengl/extensions.h"
#include "opengl/render_device.h"
#include "opengl/text_drawing.h"
#include "platform/frame_window.h"
#include "tests/support/test_support.h"

namespace {

class TestApp : public GraphicsApp {
public:
    PixelFormatRequest getPixelFormat() override { return format; }
    void drawText(const char* text, float x, float y, float w, float h) override
    {
        drawn.push_back({text, y, watchedFile.empty() || testsupport::fileExists(watchedFile)});
        GraphicsApp::drawText(text, x, y, w, h);
    }
    PixelFormatRequest format = {8, 8, 8, 8, 24, 0};
    struct Drawn {
        std::string text;
        float y;
        bool watchedFileExisted;  // when it was drawn
    };
    std::vector<Drawn> drawn;
    std::string watchedFile;
};

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

class Graphics : public ::testing::Test {
protected:
    bool start(int samples)
    {
        platform::Rect rect;
        rect.right = WIDTH;
        rect.bottom = HEIGHT;
        if (!window.create("graphics test", rect, false))
            return false;
        return app.initGraphics(&window, samples, false, 0);
    }
    void TearDown() override
    {
        app.exitGraphics(&window);
        EXPECT_EQ(app.renderer, nullptr);
        window.destroyWindow();
    }

    unsigned char pixel(int x, int y, int channel)
    {
        unsigned char rgba[4];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[channel];
    }

    TestApp app;
    platform::FrameWindow window;
};

TEST_F(Graphics, TheContextHasWhatTheDemoNeeds)
{
    ASSERT_TRUE(start(0));
    EXPECT_EQ(app.contextInfo().alphaBits, 8);
    EXPECT_GE(app.contextInfo().depthBits, 24);
    ASSERT_NE(app.renderer, nullptr);
    EXPECT_GE(app.renderer->textureUnits, 2);
    EXPECT_TRUE(app.renderer->rgbOrder);

    GLint frontFace = 0, alignment = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(frontFace, GL_CW);
    EXPECT_EQ(alignment, 1);
    GLfloat plane[4] = {};
    glGetTexGenfv(GL_R, GL_OBJECT_PLANE, plane);
    EXPECT_EQ(plane[2], 1.0f);
    glGetTexGenfv(GL_Q, GL_EYE_PLANE, plane);
    EXPECT_EQ(plane[3], 1.0f);
    EXPECT_TRUE(ext::has_WGL_ARB_pixel_format);
}

TEST_F(Graphics, SixSamplesStepDownAndMultisamplingIsOn)
{
    ASSERT_TRUE(start(6));
    EXPECT_EQ(app.contextInfo().samples, 4);  // all llvmpipe offers
    EXPECT_TRUE(ext::has_WGL_ARB_multisample);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
}

TEST_F(Graphics, TheConsoleAsksTheRealContext)
{
    ASSERT_TRUE(start(0));
    struct Case {
        const char* command;
        GLenum name;
    } cases[] = {{"Vendor", GL_VENDOR}, {"RENDERER", GL_RENDERER}, {"version", GL_VERSION}};
    for (const Case& c : cases) {
        TextString answer;
        ASSERT_TRUE(app.handleApiCommand(c.command, answer)) << c.command;
        EXPECT_STREQ(answer.c_str(), reinterpret_cast<const char*>(glGetString(c.name))) << c.command;
    }
    TextString extensions;
    ASSERT_TRUE(app.handleApiCommand("extensions", extensions));
    EXPECT_NE(std::strstr(extensions.c_str(), "GL_EXT_texture3D\r\n"), nullptr);
    EXPECT_EQ(std::strchr(extensions.c_str(), ' '), nullptr);
    TextString known;  // what the loader found on this context: llvmpipe has every required one
    ASSERT_TRUE(app.handleApiCommand("extensions known", known));
    EXPECT_NE(std::strstr(known.c_str(), "GL_EXT_texture3D yes\r\n"), nullptr) << known.c_str();
    EXPECT_NE(std::strstr(known.c_str(), "GL_ARB_texture_env_combine yes\r\n"), nullptr) << known.c_str();

    // Anything else goes on to the framework.
    TextString position;
    EXPECT_TRUE(app.handleApiCommand("pos", position));
    EXPECT_NE(std::strstr(position.c_str(), "0.0"), nullptr);
}

// A 256 × 256 font whose only glyph is 'A' (cell column 1, row 4): its upper half opaque
// white, its lower half transparent.
ImageData* fontWithAnA()
{
    uint8_t* pixels = new uint8_t[256 * 256 * 4]();
    for (int y = 4 * 16; y < 4 * 16 + 8; ++y)
        for (int x = 16; x < 32; ++x)
            std::memset(pixels + (y * 256 + x) * 4, 255, 4);
    ImageData* font = new ImageData;
    font->setPixels(pixels, 256, 256, PIXEL_RGBA8, true, false);
    return font;
}

TEST_F(Graphics, TextLandsInItsCellsUpright)
{
    ASSERT_TRUE(start(0));
    app.setViewport(WIDTH, HEIGHT);
    RenderDevice& device = *app.renderer;
    app.fontTexture = device.createTexture(fontWithAnA(), TEXTURE_NEAREST);
    ASSERT_GE(app.fontTexture, 0);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    applyTextState(device, app.fontTexture);
    // "BA" then a line feed and "A": cells 0.25 wide and 0.5 high from the top left.
    app.drawText("BA\nA", 0.0f, 0.0f, 0.25f, 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));  // the text changes no render state
    // The glyphs' transparent texels leave the blue background as it was.
    EXPECT_EQ(pixel(24, 30, 2), 255);
    EXPECT_EQ(pixel(8, 42, 2), 255);

    // GL rows count from the bottom: the first line is y 24–47, the second 0–23.
    struct Probe {
        int x, y;
        int value;
    } probes[] = {
        {24, 42, 255}, {24, 30, 0},  // the 'A' of line 1: upper half lit, lower half dark
        {8, 42, 0},                  // 'B' has no glyph
        {8, 18, 255},  {8, 6, 0},    // the 'A' of line 2 starts at the left again
        {40, 42, 0},   {56, 18, 0},  // nothing beyond the text
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(p.x, p.y, 0), p.value) << "at " << p.x << ", " << p.y;
}

TEST_F(Graphics, AScreenshotIsTheFinishedSceneUpright)
{
    testsupport::ScratchDir home;
    testsupport::EnvGuard homeGuard("HOME", home.path().c_str());
    testsupport::EnvGuard configGuard("XDG_CONFIG_HOME", home.file("config").c_str());
    ASSERT_EQ(mkdir(home.file("Desktop").c_str(), 0700), 0);
    testsupport::writeFile(home.file("Desktop/ScreenShot00.png"), std::string("taken"));

    ASSERT_TRUE(start(0));
    const int sceneHeight = HEIGHT - 8;  // as if a menu bar took the top 8 rows
    app.setViewport(WIDTH, sceneHeight);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, sceneHeight - 10, 16, 10);  // the scene's top-left corner
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    app.fontTexture = app.renderer->createTexture(fontWithAnA(), TEXTURE_NEAREST);
    app.watchedFile = home.file("Desktop/ScreenShot01.png");
    app.takeScreenshot();
    EXPECT_TRUE(app.screenshotRequested());
    EXPECT_FALSE(testsupport::fileExists(home.file("Desktop/ScreenShot01.png")));  // only at the frame's end
    testing::internal::CaptureStdout();
    app.finishFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved as " + app.watchedFile + "\n");
    EXPECT_FALSE(app.screenshotRequested());
    // The note on screen says where it went, drawn once the picture is saved (so not in it).
    ASSERT_EQ(app.drawn.size(), 1u);
    const std::string& note = app.drawn[0].text;
    EXPECT_EQ(note.compare(note.size() - 16, 16, "ScreenShot01.png"), 0) << note;
    EXPECT_LE(note.size(), static_cast<size_t>(ScreenshotNote::MAX_CHARACTERS));
    EXPECT_GT(app.drawn[0].y, 0.9f);  // at the bottom
    EXPECT_TRUE(app.drawn[0].watchedFileExisted);

    ImageData shot;
    ASSERT_TRUE(shot.readImageFile(home.file("Desktop/ScreenShot01.png").c_str(), true, 0));
    ASSERT_EQ(shot.width, WIDTH);
    ASSERT_EQ(shot.height, sceneHeight);
    const uint8_t* topLeft = shot.getPixels(0) + (2 * WIDTH + 2) * 3;
    const uint8_t* bottomRight = shot.getPixels(0) + ((sceneHeight - 2) * WIDTH + WIDTH - 2) * 3;
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[2], 0);
    EXPECT_EQ(bottomRight[0], 0);
    EXPECT_EQ(bottomRight[2], 255);

    app.finishFrame();  // no request: nothing more is written
    EXPECT_FALSE(testsupport::fileExists(home.file("Desktop/ScreenShot02.png")));
    EXPECT_TRUE(app.captureFrame(home.file("frame.png").c_str()));
}

TEST_F(Graphics, NoWindowNoContext)
{
    EXPECT_FALSE(app.initGraphics(nullptr, 0, false, 0));
    EXPECT_EQ(app.renderer, nullptr);
    TextString answer;
    answer.assign("kept");
    EXPECT_FALSE(app.handleApiCommand("vendor", answer));
    EXPECT_STREQ(answer.c_str(), "kept");
    EXPECT_TRUE(app.collectErrors().isEmpty());
    EXPECT_FALSE(app.captureFrame("/tmp/never.png"));
    app.drawText("no context", 0, 0, 0.1f, 0.1f);
}

TEST_F(Graphics, AFormatNoVisualHasFailsTheWindow)
{
    app.format = {8, 8, 8, 64, 24, 0};
    EXPECT_FALSE(start(0));
    EXPECT_EQ(app.renderer, nullptr);
    EXPECT_FALSE(app.captureFrame("/tmp/never.png"));
}

TEST_F(Graphics, ErrorsOfTheContextAreCollected)
{
    ASSERT_TRUE(start(0));
    glViewport(0, 0, -1, -1);  // Mesa keeps one error flag at a time
    EXPECT_STREQ(app.collectErrors().c_str(), "GL_INVALID_VALUE");
    EXPECT_STREQ(app.collectErrors().c_str(), "");
}

}  // namespace
