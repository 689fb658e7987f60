// The main window on the real display (Xvfb), driven by synthetic SDL events through the
// UI and the window's handlers: the first start, Alt-Enter there and back, Escape with a
// captured mouse, the console key full-screen, the console typed into, mouse look, keys
// released on focus loss, the controls dialog taking effect at once and stored at once, the
// multisample command re-creating the window, the settings written at close (leaving what
// the console stored), a stored window the screen cannot hold, and the overlay's text state;
// the console key opening and closing the console with keys tapped within one frame, its
// history, a click on the menu bar while the mouse is captured, and the timeline's keys.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/graphics_app.h"
#include "app/main_frame.h"
#include "console/console_window.h"
#include "framework/key_table.h"
#include "framework/settings_store.h"
#include "opengl/render_device.h"
#include "platform/event_injection.h"
#include "platform/system.h"
#include "platform/ui_context.h"
#include "platform/virtual_keys.h"
#include "tests/support/private_display.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using platform::injectKey;
using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

// Every test here scripts keys and focus changes frame by frame: it runs on a display of its
// own, so no other test's window takes the focus in between.
class PrivateDisplayEnvironment : public ::testing::Environment {
public:
    // The display is opened here and not in a constructor because the environment object is built
    // during static initialization. GoogleTest calls SetUp once before the first test and TearDown
    // once after the last, so the tests of this program share one private display.
    void SetUp() override { display_.reset(new testsupport::PrivateDisplay); }
    void TearDown() override { display_.reset(); }

private:
    // Empty until SetUp and emptied again by TearDown, so the display is gone before static
    // objects are destroyed.
    std::unique_ptr<testsupport::PrivateDisplay> display_;
};
// Registration has to happen before RUN_ALL_TESTS, which a namespace-scope initializer ensures.
// GoogleTest takes ownership of the environment and deletes it itself, so this pointer must not be
// deleted.
const ::testing::Environment* const privateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplayEnvironment);

// What a window was like when it closed.
struct WindowRecord {
    // WindowApp::unload fills this struct by position, so a field added, removed or moved here
    // needs the same change in that initializer list.
    bool fullScreen;
    platform::Rect rect;
    size_t menus;
    bool hasConsole;
    int menuBarHeight;
    int fsaaLevel;
    int samples;
};

// The application under test, with hooks that record what happens. Each frame goes through
// renderFrame, which runs the test's script. The script injects events or calls window handlers
// and returns false to end the run. Injected events show their effect in a later frame, which is
// why scripts act in one numbered frame and check a few frames on. The results stay in the public
// fields, so a test can examine them after run() has returned.
class WindowApp : public GraphicsApp {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }

    bool load() override
    {
        // Without a font, fontTexture stays -1 and finishFrame records nothing about the overlay,
        // so a test that wants the overlay must set withFont before run().
        if (withFont)
            fontTexture = renderer->createDistanceTexture(4, 0);
        return true;
    }
    // Runs while the window and its GL context still exist, since both are read here. One record
    // is added for each window that closes, so closed.size() tells a script how many windows have
    // gone, and a run that re-creates its window once ends with two records. The main window must
    // still be a MainFrame, as the pointer is used without a test.
    void unload() override
    {
        MainFrame* w = frame();
        // The qualified call takes the rectangle as FrameWindow computes it, whatever MainFrame
        // declares under the same name.
        closed.push_back({w->fullScreen, w->FrameWindow::windowRect(), w->menu().size(), w->console() != nullptr,
                          w->menuBarHeight(), w->fsaaLevel, contextInfo().samples});
        // The texture belongs to the window that is closing. With -1 restored, finishFrame leaves
        // the overlay fields alone until load has made a new one. A test that wants to compare
        // against the texture number must copy it during the run.
        fontTexture = -1;
    }
    bool renderFrame() override
    {
        // Counted before the script is called, so the first frame a script sees is number 1.
        ++frame_;
        // The probes compare against this colour. In 8-bit channels 0.1, 0.2 and 0.3 become 0x1A,
        // 0x33 and 0x4C, which swapBuffers packs as 0x4C331A. Change it here and the constants
        // named clear in the tests must change too.
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MainFrame* w = frame();
        // Without a window or a script the run simply goes on, up to the frame limit set in run().
        return w && script ? script(*this, *w, frame_) : true;
    }
    void finishFrame() override
    {
        // The renderer's cached state is read before the base class goes on, so the values are
        // those left by the drawing up to this point. Each frame overwrites them, and a test sees
        // those of the last frame that had a font.
        if (renderer && fontTexture != -1) {
            overlayTexture = renderer->currentTexture[0];
            // True only for ordinary alpha blending: enabled, with both the source and the
            // destination factor as expected. One wrong factor is enough to make it false.
            overlayBlend = renderer->currentBlendEnabled && renderer->currentBlendSrc == GL_SRC_ALPHA &&
                           renderer->currentBlendDst == GL_ONE_MINUS_SRC_ALPHA;
            overlayCombine = renderer->currentColorCombine[0];
        }
        GraphicsApp::finishFrame();
    }

    void onKey(int virtualKey, bool down) override
    {
        // Recorded before the base class acts on the key, so a key that triggers something is
        // listed as well. Releases are not recorded.
        if (down)
            pressed.push_back(virtualKey);
        GraphicsApp::onKey(virtualKey, down);
    }

    // Reads the finished frame, menus and console included, just before it is shown.
    void swapBuffers() override
    {
        // The back buffer has to be read before the swap, because its contents are undefined
        // afterwards. The script runs earlier in the frame than this, so what it finds in probed
        // is the picture of a previous frame.
        MainFrame* w = frame();
        if (w && !probes.empty()) {
            int width = 0, height = 0;
            w->clientSize(&width, &height);
            // Only the latest reading is kept, one colour for each probe and in the same order. A
            // script that wants to compare two moments must copy the vector.
            probed.clear();
            for (const auto& p : probes) {
                unsigned char rgb[3] = {};
                // Probes count rows from the top of the window, while OpenGL counts from the
                // bottom. In a client area 300 high, the point at y = 40 is read from row 300 - 1
                // - 40 = 259.
                glReadPixels(p.first, height - 1 - p.second, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
                probed.push_back(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
            }
        }
        GraphicsApp::swapBuffers();
    }

    // Gives null both when there is no main window and when it is of another type, since
    // dynamic_cast passes null through. renderFrame and swapBuffers check for that.
    MainFrame* frame() { return dynamic_cast<MainFrame*>(m_pMainWnd); }
    double timelineLength() override { return length; }

    // Starts the program and runs it until it ends (or the frame limit does).
    int run()
    {
        // Setting a frame count has a second effect that tests depend on: the stored target frame
        // rate is left out, so the menu starts with that rate disabled.
        options.frames = 400;  // a safety net: every test ends itself long before
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns int. A failed start is reported and Run is still called.
        EXPECT_TRUE(InitInstance());
        return Run();
    }

    // Receives the application, the current window and the frame number. The window reference is
    // good for that call only, because a command or key may replace the window before the next
    // frame.
    std::function<bool(WindowApp&, MainFrame&, int)> script;
    std::vector<WindowRecord> closed;
    std::vector<int> pressed;                 // key-downs seen by the application
    std::vector<std::pair<int, int>> probes;  // window points read before each swap
    std::vector<int> probed;                  // their colours, 0xBBGGRR
    bool withFont = false;
    double length = 0;  // the timeline's length (0: none)
    // -2 is neither a texture number nor the -1 that means no font, so a value that was never
    // recorded cannot pass for a real one.
    int overlayTexture = -2, overlayCombine = -2;
    bool overlayBlend = false;

private:
    // Belongs to the application and is not reset by unload, so the numbering continues when a
    // window is replaced during a run.
    int frame_ = 0;
};

class MainFrameTest : public ::testing::Test {
protected:
    // Must be declared before the two guards: members are constructed in declaration order and
    // both guards use its path. They are also destroyed in reverse, so the guards go before the
    // folder does. With the settings and the history inside it, each test starts from an empty
    // store.
    ScratchDir config;
    EnvGuard xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    EnvGuard state{"XDG_STATE_HOME", config.path().c_str()};  // the console's history
    // Taken while the fixture is constructed, before the program can change the working folder,
    // and put back by the destructor.
    std::string startFolder = platform::workingDirectory();

    void SetUp() override
    {
        REQUIRE_DISPLAY();
        int screenWidth = 0, screenHeight = 0;
        // Fixed numbers in the tests follow from this size. An 800 x 600 window centred on it
        // starts at (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. On another screen the test is
        // skipped, not failed.
        platform::screenSize(&screenWidth, &screenHeight);
        if (screenWidth != 1024 || screenHeight != 768)
            GTEST_SKIP() << "the expected rectangles and modes are those of a 1024 x 768 screen, "
                            "as scripts/test gives xvfb-run";
        // The console flag and the controls dialog outlive a single application object, so a test
        // that ended with either of them open would otherwise pass that state on to the next one.
        consoleVisible = false;
        MainFrame::controlsDialog().cancel();
    }
    // Cleanup sits in the destructor so that it also happens after a failed assertion or a skip.
    ~MainFrameTest() override
    {
        platform::setWorkingDirectory(startFolder);
        consoleVisible = false;
    }

    // A small stored window, so that runs stay light.
    void storeSmallWindow() { storeWindow(100, 420, 60, 300); }
    // Takes the four edges, not a size: 100 to 420 and 60 to 300 make a window 320 wide and 240
    // high. It must be called before run(), which is when the program reads its settings.
    void storeWindow(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        SettingsStore s;
        // Loading first keeps what an earlier call stored, because save writes out the whole set
        // this object holds.
        s.load();
        s.writeInt("WindowedLeft", left);
        s.writeInt("WindowedRight", right);
        s.writeInt("WindowedTop", top);
        s.writeInt("WindowedBottom", bottom);
        ASSERT_TRUE(s.save());
    }
    int32_t stored(const char* name)
    {
        // A new store is loaded on every call, so the answer comes from the file and not from the
        // running program. That lets a script check in the middle of a run that something was
        // written at once.
        SettingsStore s;
        s.load();
        // Stays in place when the name is not stored, so a missing setting shows up as -12345. The
        // target frame rate test relies on this to see that a value was removed.
        int32_t v = -12345;
        s.readInt(name, &v);
        return v;
    }
};

// A key pressed and released before the next frame, as a quick keyboard (or xdotool) sends it.
bool tap(const MainFrame& w, int vk, bool alt = false)
{
    // True only if both events were accepted. If the press is refused, the release is not sent at
    // all.
    return injectKey(w, vk, true, alt) && injectKey(w, vk, false, alt);
}

// Copies the text so that it can be kept after the console changes. Only for a windowed frame, as
// a full-screen one has no console.
std::string outputOf(MainFrame& w) { return w.console()->outputText().c_str(); }

}  // namespace

TEST_F(MainFrameTest, FirstStartIsWindowed800By600CentredWithTheMenuBarAndAHiddenConsole)
{
    WindowApp app;
    int viewport[4] = {};
    // The flags a script fills in start with the value the test does not expect. If the script
    // never reaches the line that sets them, the test fails and does not pass by accident. The
    // other tests do the same.
    bool consoleShown = true;
    int checkedResolution = -1;
    std::vector<std::string> menuText;
    app.probes = {{400, 5}, {400, 300}};  // on the menu bar, in the scene
    app.script = [&](WindowApp&, MainFrame& w, int frame) {
        // Two frames pass first, so the window, its menu and the console have been through a full
        // frame before they are examined.
        if (frame < 3)
            return true;
        for (const platform::UiMenu& m : w.menu()) {
            menuText.push_back(m.title);
            for (const platform::UiMenuEntry& e : m.entries) {
                // The number and text of these entries depend on the display, so they are left out
                // of the exact comparison and only the checked one is tested.
                if (e.kind == platform::UiEntryKind::COMMAND && e.id >= CMD_FIRST_RESOLUTION &&
                    e.id <= CMD_LAST_RESOLUTION)
                    continue;  // the display's modes, checked below
                // Indexed by the numeric value of the entry's kind, so the order of the strings
                // must follow the order of UiEntryKind. Every entry becomes one line: a command
                // with id 101 gives "101 &Restart graphics", a separator without id or text gives
                // "-", and a checked entry ends in " [x]".
                const char* kinds[] = {"", "-", ">", "<"};
                menuText.push_back(std::string(kinds[static_cast<int>(e.kind)]) +
                                   (e.id ? std::to_string(e.id) + " " : std::string()) + e.text +
                                   (e.checked ? " [x]" : ""));
            }
        }
        glGetIntegerv(GL_VIEWPORT, viewport);
        consoleShown = w.console() && w.console()->shown();
        checkedResolution = w.checkedResolution;
        return false;
    };
    EXPECT_EQ(app.run(), 0);
    ASSERT_EQ(app.closed.size(), 1u);
    const WindowRecord& r = app.closed[0];
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.rect.left, 112);  // centred on the 1024 × 768 virtual screen
    EXPECT_EQ(r.rect.top, 84);
    EXPECT_EQ(r.rect.width(), 800);
    EXPECT_EQ(r.rect.height(), 600);
    EXPECT_EQ(r.menus, 4u);
    EXPECT_TRUE(r.hasConsole);
    EXPECT_FALSE(consoleShown);
    EXPECT_GT(r.menuBarHeight, 0);
    // The scene is the client area below the menu bar.
    EXPECT_EQ(viewport[2], 800);
    // With the bar inside the 600 pixel high window, the scene gets what is left, so the height is
    // derived from the recorded bar and not from a fixed number.
    EXPECT_EQ(viewport[3], 600 - r.menuBarHeight);
    EXPECT_GE(checkedResolution, CMD_FIRST_RESOLUTION);  // the display's 1024 × 768 entry
    const std::vector<std::string> expectedMenu = {"&File",
                                                   "101 &Restart graphics",
                                                   "-",
                                                   "102 Toggle &console",
                                                   "-",
                                                   "100 E&xit",
                                                   "Fullscreen",
                                                   "200 Fullscreen mode\tAlt-Enter",
                                                   "-",
                                                   "&Preferences",
                                                   "300 Configure controls ...",
                                                   "301 Invert mouse",
                                                   "-",
                                                   "302 VSync",
                                                   "303 Anisotropic",
                                                   ">Multisample FSAA",
                                                   "305 Disabled [x]",
                                                   "-",
                                                   "306 2x",
                                                   "307 4x",
                                                   "308 6x",
                                                   "<",
                                                   ">Target frame rate",
                                                   "309 Disabled [x]",  // a run of set frames: off
                                                   "-",
                                                   "310 30 fps",
                                                   "311 60 fps",
                                                   "<",
                                                   "-",
                                                   "304 Show debug info",
                                                   "&Help",
                                                   "400 &About"};
    EXPECT_EQ(menuText, expectedMenu);
    const int clear = 0x4C331A;  // the scene's clear colour (0.1, 0.2, 0.3)
    // A size check before indexing: ASSERT ends the test here if no frame was probed.
    ASSERT_EQ(app.probed.size(), 2u);
    EXPECT_NE(app.probed[0], clear);  // the bar is drawn over the top
    EXPECT_EQ(app.probed[1], clear);

    // Settings written at close and at exit.
    EXPECT_EQ(stored("WindowedLeft"), 112);
    // Edges are stored, not sizes: 112 + 800 = 912, and below 84 + 600 = 684.
    EXPECT_EQ(stored("WindowedRight"), 912);
    EXPECT_EQ(stored("WindowedTop"), 84);
    EXPECT_EQ(stored("WindowedBottom"), 684);
    EXPECT_EQ(stored("FullScreen"), 0);
    EXPECT_EQ(stored("MouseSpeed"), 5);
    // 9 is VK_TAB, the console key when nothing else has been stored.
    EXPECT_EQ(stored("ConsoleKey"), 9);
}

TEST_F(MainFrameTest, AltEnterGoesFullScreenAndBackToTheFirstWindowsRectangle)
{
    storeSmallWindow();
    WindowApp app;
    // Every switch closes one window and opens another. The run therefore leaves three records:
    // the first window, the full-screen one, and the window that is open when the program ends.
    app.script = [](WindowApp& a, MainFrame& w, int frame) {
        if (frame == 2)
            injectKey(w, platform::VK_RETURN, true, true, true);  // an auto-repeat alone does nothing
        if (frame == 5) {
            // Three frames after the lone repeat no window has closed yet, which shows that it was
            // ignored. Only then is the real key sent.
            EXPECT_EQ(a.closed.size(), 0u);
            tap(w, platform::VK_RETURN, true);
        }
        // The second switch is sent only if the first one worked. Otherwise this key would go
        // full-screen for the first time and hide the failure.
        if (frame == 10 && w.fullScreen)
            tap(w, platform::VK_RETURN, true);
        // Runs at least to frame 15, and longer if the two switches are not finished by then.
        // Should they never finish, the frame limit ends the run and the record count fails.
        return frame < 15 || a.closed.size() < 2;
    };
    EXPECT_EQ(app.run(), 0);
    ASSERT_EQ(app.closed.size(), 3u);
    EXPECT_FALSE(app.closed[0].fullScreen);
    EXPECT_TRUE(app.closed[1].fullScreen);
    EXPECT_EQ(app.closed[1].menus, 0u);
    EXPECT_FALSE(app.closed[1].hasConsole);
    EXPECT_EQ(app.closed[1].menuBarHeight, 0);
    EXPECT_FALSE(app.closed[2].fullScreen);
    EXPECT_EQ(app.closed[2].rect.left, app.closed[0].rect.left);
    EXPECT_EQ(app.closed[2].rect.top, app.closed[0].rect.top);
    EXPECT_EQ(app.closed[2].rect.width(), app.closed[0].rect.width());
    EXPECT_EQ(app.closed[2].rect.height(), app.closed[0].rect.height());
    EXPECT_EQ(app.closed[0].rect.width(), 320);
}

TEST_F(MainFrameTest, EscapeReleasesACapturedMouseAndASecondEscapeEndsTheProgram)
{
    storeSmallWindow();
    WindowApp app;
    int lastFrame = 0;
    bool capturedAfterClick = false, capturedAfterEscape = true;
    app.script = [&](WindowApp&, MainFrame& w, int frame) {
        lastFrame = frame;
        // The click in the middle of the scene is what captures the mouse. The result is read two
        // frames later, once the event has been handled.
        if (frame == 2)
            platform::injectMouseButton(w, true, true, w.centreX, w.centreY);
        if (frame == 4) {
            capturedAfterClick = w.mouseCaptured;
            tap(w, platform::VK_ESCAPE);
        }
        if (frame == 6) {
            capturedAfterEscape = w.mouseCaptured;
            tap(w, platform::VK_ESCAPE);
        }
        // The script never asks for the end itself, so a run that stops early can only have been
        // stopped by the key.
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(capturedAfterClick);
    EXPECT_FALSE(capturedAfterEscape);
    EXPECT_LT(lastFrame, 12);  // ended by the second Escape, not by the frame limit
    EXPECT_EQ(app.closed.size(), 1u);
}

TEST_F(MainFrameTest, FullScreenTheConsoleKeyDoesNothingAndEscapeEnds)
{
    WindowApp app;
    // Set through the options, as nothing is stored yet. The last check then shows that the mode
    // is written to the settings at close.
    app.options.fullScreen = true;
    int lastFrame = 0;
    app.script = [&](WindowApp&, MainFrame& w, int frame) {
        lastFrame = frame;
        EXPECT_TRUE(w.fullScreen);
        // In full screen the mouse is held from the first frame on, without a click. Even so a
        // single Escape ends the program here, while a windowed frame needs one to release the
        // mouse and another to end.
        EXPECT_TRUE(w.mouseCaptured);
        if (frame == 2)
            tap(w, platform::VK_TAB);
        if (frame == 4) {
            EXPECT_FALSE(consoleVisible);
            EXPECT_EQ(w.console(), nullptr);
            w.toggleConsole();  // the menu command does nothing either
            EXPECT_FALSE(consoleVisible);
            tap(w, platform::VK_ESCAPE);
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_LT(lastFrame, 10);
    EXPECT_EQ(stored("FullScreen"), 1);
}

TEST_F(MainFrameTest, TheConsoleOpensEmptyTakesTypedCommandsAndKeepsKeysFromTheScene)
{
    storeSmallWindow();
    WindowApp app;
    std::string inputBeforeEnter;
    bool fpsBefore = false, fpsAfter = true;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        ConsoleWindow* c = w.console();
        switch (frame) {
        // Press and release fall in different frames, as with a key held for a moment. The case of
        // both within one frame has a test of its own.
        case 2: injectKey(w, platform::VK_TAB, true); break;
        case 3: injectKey(w, platform::VK_TAB, false); break;
        case 6:
            EXPECT_TRUE(c->shown());
            EXPECT_STREQ(c->inputLine(), "");  // the Tab that opened it typed nothing
            // Read before Space is sent, and compared with the value two frames later. The two
            // variables start out different, so they are equal only if both were really read and
            // the key did not reach the scene.
            fpsBefore = a.showFps;
            platform::injectText(w, "setpos 1,2,3");
            // Space is the counter's key; typed into the console it is only a space.
            injectKey(w, platform::VK_SPACE, true);
            platform::injectText(w, " ");
            break;
        case 7: injectKey(w, platform::VK_SPACE, false); break;
        case 8:
            inputBeforeEnter = c->inputLine();
            fpsAfter = a.showFps;
            injectKey(w, platform::VK_RETURN, true);
            break;
        case 9: injectKey(w, platform::VK_RETURN, false); break;
        case 12:
            EXPECT_STREQ(c->inputLine(), "");
            // The console repeats the line behind a "> " prompt, including the space typed at its
            // end, and puts the answer on the next line. Searching for both together shows that
            // the answer belongs to this command.
            EXPECT_NE(std::string(c->outputText().c_str()).find("> setpos 1,2,3 \r\nCommand OK"), std::string::npos)
                << c->outputText().c_str();
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(inputBeforeEnter, "setpos 1,2,3 ");
    EXPECT_EQ(fpsBefore, fpsAfter);
    // The position is checked after the run, so the command must have changed the application and
    // not just printed its answer.
    EXPECT_FLOAT_EQ(app.position.x, 1.0f);
    EXPECT_FLOAT_EQ(app.position.z, 3.0f);
}

TEST_F(MainFrameTest, ALetterConsoleKeyDoesNotTypeItselfAndEscapeInTheInputHidesTheConsole)
{
    storeSmallWindow();
    WindowApp app;
    bool running = true;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        ConsoleWindow* c = w.console();
        switch (frame) {
        // Bound one frame before the key is used, so the press in frame 2 already meets the new
        // binding.
        case 1: a.keyBindings.console = 'C'; break;
        case 2:
            injectKey(w, 'C', true);
            // A letter key produces a key event and a text event. The first opens the console, and
            // the second must then not land in the input line, which is checked through the exact
            // text "pos" later on.
            platform::injectText(w, "c");  // as the keyboard sends it
            break;
        case 3: injectKey(w, 'C', false); break;
        case 6:
            EXPECT_TRUE(c->shown());
            platform::injectText(w, "pos");
            break;
        case 8:
            EXPECT_STREQ(c->inputLine(), "pos");
            injectKey(w, platform::VK_ESCAPE, true);
            break;
        case 9: injectKey(w, platform::VK_ESCAPE, false); break;
        case 12:
            EXPECT_FALSE(c->shown());
            EXPECT_FALSE(consoleVisible);
            EXPECT_STREQ(c->inputLine(), "pos");  // what was typed is kept
            running = a.m_pMainWnd != nullptr;    // Escape in the console does not end the program
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(running);
}

TEST_F(MainFrameTest, MouseLookTurnsByTheSpeedAndInversionAndFocusLossReleasesKeys)
{
    storeSmallWindow();
    WindowApp app;
    Vector3 turned;
    bool heldBefore = false, heldAfter = true;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        switch (frame) {
        case 2: platform::injectMouseButton(w, true, true, w.centreX, w.centreY); break;
        case 5:
            // The angles are cleared after the capture has settled, so that what is read in frame
            // 8 comes from this one movement of 10 pixels right and 4 up.
            a.angles = Vector3(0, 0, 0);
            platform::injectMouseMove(w, w.centreX + 10, w.centreY - 4);
            break;
        case 8:
            turned = a.angles;
            injectKey(w, platform::VK_LEFT, true);
            injectKey(w, 'W', true);
            break;
        case 10:
            // Before the focus goes, both keys must be down. Afterwards the test uses "or", so a
            // single key left down is enough to fail it.
            heldBefore = a.keyState[platform::VK_LEFT] && a.keyState[int('W')];
            // No release is ever sent for the two keys. The window has to clear them itself,
            // because the release of a key let go elsewhere would not arrive here.
            platform::injectWindowEvent(w, platform::InjectedWindowEvent::FOCUS_LOST);
            break;
        case 12: heldAfter = a.keyState[platform::VK_LEFT] || a.keyState[int('W')]; return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    // Default speed 5: 0.0025 radians per pixel; right turns to smaller yaw, up to smaller pitch.
    EXPECT_NEAR(turned.y, -10 * 0.0025f, 1e-6f);
    EXPECT_NEAR(turned.x, -4 * 0.0025f, 1e-6f);
    EXPECT_TRUE(heldBefore);
    EXPECT_FALSE(heldAfter);
}

// Calls the dialog's ok directly with the bindings and speed it has to change. The test that
// presses Return in the dialog covers the way through the user interface.
TEST_F(MainFrameTest, ControlsDialogOkTakesEffectAtOnceAndPersists)
{
    storeSmallWindow();
    WindowApp app;
    bool shownByNewKey = false, shownByOldKey = true;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        ControlsDialog& d = MainFrame::controlsDialog();
        switch (frame) {
        case 2:
            w.onCommand(CMD_CONFIGURE_CONTROLS);
            EXPECT_TRUE(d.isOpen());
            d.selection[9] = keyTableRowOf(121);  // Console on F10
            d.speed = 7;
            break;
        case 4:
            // The old key is tapped right after this call in the same frame, so the new binding
            // must be in force without a restart or even another frame.
            d.ok(a.keyBindings, &w.mouseSpeed);
            tap(w, platform::VK_TAB);
            break;
        case 6:
            shownByOldKey = consoleVisible;
            // Sent only after the old key's result has been read, as both would act on the same
            // flag.
            tap(w, 121);
            break;
        case 8: shownByNewKey = consoleVisible; return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(shownByOldKey);
    EXPECT_TRUE(shownByNewKey);
    EXPECT_EQ(stored("ConsoleKey"), 121);
    EXPECT_EQ(stored("MouseSpeed"), 7);
}

TEST_F(MainFrameTest, TheMultisampleCommandRecreatesTheWindowWithTheNewLevel)
{
    storeSmallWindow();
    WindowApp app;
    bool checked4x = false, checkedOff = true;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        if (frame == 2)
            w.onCommand(CMD_MULTISAMPLE_4X);
        // One closed window means that the frame passed in is already the new one, so the menu
        // marks are read from the window that was re-created. The frame number is not used because
        // the change may take a varying number of frames.
        if (a.closed.size() == 1) {
            checked4x = w.isChecked(CMD_MULTISAMPLE_4X);
            checkedOff = w.isChecked(CMD_MULTISAMPLE_OFF);
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    ASSERT_EQ(app.closed.size(), 2u);
    EXPECT_EQ(app.closed[0].samples, 0);
    EXPECT_FALSE(app.closed[1].fullScreen);
    EXPECT_EQ(app.closed[1].fsaaLevel, 4);
    // The samples come from the context itself, so this checks what the display gave and not only
    // the level that was asked for. The display has to offer 4x for the test to pass.
    EXPECT_EQ(app.closed[1].samples, 4);
    EXPECT_TRUE(checked4x);
    EXPECT_FALSE(checkedOff);
    EXPECT_EQ(stored("FSAALevel"), 4);
}

TEST_F(MainFrameTest, MenuTogglesStoreTheirSettingsAndResolutionsOnlyStore)
{
    storeSmallWindow();
    WindowApp app;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        if (frame != 2)
            return true;
        w.onCommand(CMD_SHOW_DEBUG_INFO);
        EXPECT_TRUE(a.showDebugInfo);
        EXPECT_TRUE(w.isChecked(CMD_SHOW_DEBUG_INFO));
        w.onCommand(CMD_INVERT_MOUSE);
        // Switched twice, which brings it back to where it started, so 0 is stored in the end. The
        // other commands are given once and end at 1.
        w.onCommand(CMD_VSYNC);
        w.onCommand(CMD_VSYNC);
        w.onCommand(CMD_ANISOTROPIC);
        EXPECT_TRUE(a.renderer->anisotropic);
        // Choosing the checked resolution keeps it checked and changes nothing visible.
        const int id = w.checkedResolution;
        // Choosing a resolution writes Width and Height but leaves the window alone. The single
        // record checked at the end shows that no window was replaced.
        w.onCommand(id);
        EXPECT_TRUE(w.isChecked(id));
        EXPECT_FALSE(w.fullScreen);
        return false;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(stored("ShowDebugInfo"), 1);
    EXPECT_EQ(stored("InvertMouse"), 1);
    EXPECT_EQ(stored("VSync"), 0);
    EXPECT_EQ(stored("Anisotropic"), 1);
    EXPECT_EQ(stored("Width"), 1024);
    EXPECT_EQ(stored("Height"), 768);
    EXPECT_EQ(app.closed.size(), 1u);
}

TEST_F(MainFrameTest, TheOverlayDrawsWithTheFontOnUnitZeroBlendedAndReplacing)
{
    storeSmallWindow();
    WindowApp app;
    app.withFont = true;
    int font = -1;
    app.script = [&](WindowApp& a, MainFrame&, int frame) {
        // Copied in every frame because unload sets fontTexture back to -1 before the checks after
        // the run are made.
        font = a.fontTexture;
        a.showDebugInfo = true;
        return frame < 3;
    };
    EXPECT_EQ(app.run(), 0);
    ASSERT_NE(font, -1);
    EXPECT_EQ(app.overlayTexture, font);
    EXPECT_TRUE(app.overlayBlend);
    EXPECT_EQ(app.overlayCombine, 5);
}

TEST_F(MainFrameTest, TheConsoleIsDrawnAtTheBottomAndTheDialogsLeaveTheFramesRunning)
{
    storeSmallWindow();
    {
        SettingsStore s;  // 320 × 300: the output pane's 202 pixels fit below the menu
        s.load();
        // Only the lower edge is replaced. The other three come from storeSmallWindow and survive
        // because the store was loaded first, so the height becomes 360 - 60 = 300.
        s.writeInt("WindowedBottom", 360);
        ASSERT_TRUE(s.save());
    }
    WindowApp app;
    app.probes = {{160, 288}, {160, 150}, {160, 40}};  // input line, output pane, scene
    std::vector<int> withConsole, withoutConsole;
    bool dialogOpenAfterEscape = true, aboutOpenAfterEnter = true, running = false;
    int speedAfterCancel = 0;
    app.script = [&](WindowApp&, MainFrame& w, int frame) {
        ControlsDialog& d = MainFrame::controlsDialog();
        switch (frame) {
        case 2:
            // What probed holds in frame 2 is the picture of an earlier frame, before the console
            // is toggled on the next line. In frame 5 it likewise shows the console that has been
            // open since then.
            withoutConsole = app.probed;
            w.onCommand(CMD_TOGGLE_CONSOLE);
            break;
        case 5:
            withConsole = app.probed;
            w.onCommand(CMD_TOGGLE_CONSOLE);
            break;
        case 6: w.onCommand(CMD_CONFIGURE_CONTROLS); break;
        case 9:
            EXPECT_TRUE(d.isOpen());
            // A changed value that must be dropped: Escape cancels the dialog, so the window's
            // speed is still 5 in frame 12. If cancelling applied the field, 9 would be read
            // there.
            d.speed = 9;
            injectKey(w, platform::VK_ESCAPE, true);  // the dialog has the focus: Cancel
            break;
        case 10: injectKey(w, platform::VK_ESCAPE, false); break;
        case 12:
            dialogOpenAfterEscape = d.isOpen();
            // Read from the window and not from the dialog, whose field may still hold the
            // discarded value.
            speedAfterCancel = static_cast<int>(w.mouseSpeed);
            w.onCommand(CMD_ABOUT);
            break;
        case 15: injectKey(w, platform::VK_RETURN, true); break;
        case 16: injectKey(w, platform::VK_RETURN, false); break;
        case 18:
            aboutOpenAfterEnter = MainFrame::aboutBoxOpen();
            running = app.m_pMainWnd != nullptr;
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    const int clear = 0x4C331A;
    ASSERT_EQ(withoutConsole.size(), 3u);
    ASSERT_EQ(withConsole.size(), 3u);
    EXPECT_EQ(withoutConsole[0], clear);
    EXPECT_EQ(withoutConsole[1], clear);
    EXPECT_NE(withConsole[0], clear);
    EXPECT_NE(withConsole[1], clear);
    EXPECT_EQ(withConsole[2], clear);  // above the output pane the scene shows
    EXPECT_FALSE(dialogOpenAfterEscape);
    EXPECT_EQ(speedAfterCancel, 5);
    EXPECT_FALSE(aboutOpenAfterEnter);
    EXPECT_TRUE(running);  // neither key reached the window's own Escape
}

TEST_F(MainFrameTest, EveryKeyOfTheControlsDialogReachesTheApplicationWithItsCode)
{
    storeSmallWindow();
    WindowApp app;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        if (frame == 2) {
            // Both bindings must be cleared before the loop, since the table's keys are all tapped
            // in this one frame and some of them would trigger these functions.
            a.keyBindings.console = 0;     // no console opening in the middle
            a.keyBindings.screenshot = 0;  // and no screenshot files
            for (const KeyTableRow& row : KEY_TABLE)
                EXPECT_TRUE(tap(w, row.code)) << row.name;
        }
        return frame < 4;
    };
    EXPECT_EQ(app.run(), 0);
    // The expected list is built from the same table, so a new row is covered without a change
    // here. Comparing whole vectors catches a key that is lost, doubled, out of order or reported
    // with another code.
    std::vector<int> expected;
    for (const KeyTableRow& row : KEY_TABLE)
        expected.push_back(row.code);
    EXPECT_EQ(app.pressed, expected);
}

TEST_F(MainFrameTest, TheConsoleKeyOpensAndClosesAndKeysTappedWithinAFrameCount)
{
    storeSmallWindow();
    WindowApp app;
    bool openedByTab = false, answered = false, closedByTab = false, recalled = false, closedByEscape = false;
    std::string output;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        ConsoleWindow* c = w.console();
        switch (frame) {
        case 2: tap(w, platform::VK_TAB); break;
        case 5:
            openedByTab = c->shown();
            // The text and the Return arrive within one frame, so the line must be complete before
            // the Return is acted on. If the order were lost, an empty or partial line would be
            // entered.
            platform::injectText(w, "help");
            tap(w, platform::VK_RETURN);
            break;
        case 8:
            output = outputOf(w);
            // Looks for the echoed line followed directly by the first line of the help text. The
            // input line must also be empty again, as it is after a command has been entered.
            answered = output.find("\r\n> help\r\nclear           - clear") != std::string::npos &&
                       std::string(c->inputLine()).empty();
            tap(w, platform::VK_TAB);  // the input line has the keyboard: the console key still closes
            break;
        case 11:
            closedByTab = !c->shown() && !consoleVisible && a.m_pMainWnd;
            tap(w, platform::VK_TAB);
            break;
        case 14:
            // The order of the two events matters: the key comes first and has to be processed
            // even though the focus is gone by the time the frame is built. In frame 17 the
            // recalled line shows whether it was.
            tap(w, platform::VK_UP);
            // Another window takes the focus before the next frame: the key came before it.
            platform::injectWindowEvent(w, platform::InjectedWindowEvent::FOCUS_LOST);
            break;
        // The focus has to come back before the Escape in frame 17, which is meant for the input
        // line.
        case 15: platform::injectWindowEvent(w, platform::InjectedWindowEvent::FOCUS_GAINED); break;
        case 17:
            recalled = std::string(c->inputLine()) == "help";
            tap(w, platform::VK_ESCAPE);
            break;
        case 20: closedByEscape = !c->shown() && a.m_pMainWnd; return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(openedByTab);
    EXPECT_TRUE(answered) << output;
    EXPECT_TRUE(closedByTab);
    EXPECT_TRUE(recalled);
    EXPECT_TRUE(closedByEscape);
    // The line entered is kept for the next run.
    EXPECT_EQ(testsupport::readText(config.file("Quorl/console_history")), "help\n");
}

TEST_F(MainFrameTest, TheHistoryOfEarlierRunsComesBackWithUp)
{
    storeSmallWindow();
    // Oldest line first, as the program writes it, so the first Up must bring the last line of the
    // file.
    ASSERT_TRUE(testsupport::writeFile(config.file("Quorl/console_history"), std::string("pos\nseek 75\n")));
    WindowApp app;
    std::vector<std::string> shown;
    app.script = [&](WindowApp&, MainFrame& w, int frame) {
        if (frame == 2)
            w.toggleConsole();
        // Each step reads the result of the key sent three frames before, then sends the next. Up
        // in frame 5 shows "seek 75" in frame 8, Up again shows "pos" in frame 11, and Down shows
        // "seek 75" in frame 14. Frame 5 has nothing to read yet.
        if (frame == 5 || frame == 8 || frame == 11 || frame == 14) {
            if (frame > 5)
                shown.push_back(w.console()->inputLine());
            tap(w, frame < 11 ? platform::VK_UP : platform::VK_DOWN);
        }
        return frame < 17;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"seek 75", "pos", "seek 75"}));
}

TEST_F(MainFrameTest, AClickOnTheMenuBarOpensTheMenuWhileTheMouseIsCaptured)
{
    storeSmallWindow();
    WindowApp app;
    bool captured = false, menuOpen = false, releasedForTheMenu = false, menuClosed = false, running = false;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        // Half the bar's height puts the pointer on the menu titles whatever size the font gives
        // the bar.
        const int barY = w.menuBarHeight() / 2;
        switch (frame) {
        case 2:  // a click in the scene captures the mouse for mouse look
            platform::injectMouseButton(w, true, true, w.centreX, w.centreY);
            // The button is released again, so the later click on the bar is a new press and not
            // part of this one.
            platform::injectMouseButton(w, true, false, w.centreX, w.centreY);
            break;
        case 5:
            captured = w.mouseCaptured;
            // The pointer goes up to "File" and clicks before the next frame; mouse look has
            // warped it back to the centre by then.
            platform::injectMouseMove(w, 16, barY);
            platform::injectMouseButton(w, true, true, 16, barY);
            platform::injectMouseButton(w, true, false, 16, barY);
            break;
        case 8:
            menuOpen = platform::uiMenuOpen();
            // A captured mouse could not be used to pick a menu entry, so opening the menu must
            // also release it.
            releasedForTheMenu = !w.mouseCaptured;
            tap(w, platform::VK_ESCAPE);  // closes the menu, not the program
            break;
        case 11:
            menuClosed = !platform::uiMenuOpen();
            running = a.m_pMainWnd != nullptr;
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(captured);
    EXPECT_TRUE(menuOpen);
    EXPECT_TRUE(releasedForTheMenu);
    EXPECT_TRUE(menuClosed);
    EXPECT_TRUE(running);
}

TEST_F(MainFrameTest, KeyNamesInTheSettingsAndTheControlsDialogStoresAtOnce)
{
    storeSmallWindow();
    {
        SettingsStore s;
        s.load();
        // Keys may be stored as names as well as codes. "W" has to become the code 'W' and "F11"
        // the code 122, which the script reads from the bindings in frame 2.
        s.writeString("ForwardsKey", "W");
        s.writeString("ConsoleKey", "F11");
        ASSERT_TRUE(s.save());
    }
    WindowApp app;
    int32_t forwardsAtStart = 0, consoleAtStart = 0, storedWhileRunning = 0, forwardsWhileRunning = 0;
    bool dialogClosed = false;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        ControlsDialog& d = MainFrame::controlsDialog();
        switch (frame) {
        case 2:
            forwardsAtStart = a.keyBindings.forwards;
            consoleAtStart = a.keyBindings.console;
            w.onCommand(CMD_CONFIGURE_CONTROLS);
            d.selection[9] = keyTableRowOf(121);  // Console on F10
            break;
        case 5: tap(w, platform::VK_RETURN); break;  // OK is the dialog's default button
        case 8:
            dialogClosed = !d.isOpen();
            // Read while the program is still running, so the value must have been written by the
            // dialog's OK and not by the saving that takes place at close.
            storedWhileRunning = stored("ConsoleKey");
            forwardsWhileRunning = stored("ForwardsKey");
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(forwardsAtStart, 'W');
    EXPECT_EQ(consoleAtStart, 122);
    EXPECT_TRUE(dialogClosed);
    EXPECT_EQ(storedWhileRunning, 121);
    EXPECT_EQ(forwardsWhileRunning, 'W');  // written as its code
}

TEST_F(MainFrameTest, WhatTheConsoleSetIsWhatIsStored)
{
    storeSmallWindow();
    WindowApp app;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        if (frame == 2)
            for (const char* line : {"set MouseSpeed 9", "set WindowedLeft 7", "set ConsoleKey 192"}) {
                TextString answer;
                // Run directly instead of typed, with a fresh answer for each line, so a failure
                // names the command that caused it.
                ConsoleWindow::execute(a, w.console(), line, answer);
                EXPECT_STREQ(answer.c_str(), "Command OK") << line;
            }
        return frame < 3;
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(stored("MouseSpeed"), 9);
    // The window really stands at 100 and writes its edges at close. The 7 set in the console must
    // survive that, while the right edge, which nobody set, is written as usual.
    EXPECT_EQ(stored("WindowedLeft"), 7);
    EXPECT_EQ(stored("ConsoleKey"), 192);
    EXPECT_EQ(stored("WindowedRight"), 420);  // the window's own values are written as before
    EXPECT_EQ(stored("FullScreen"), 0);
    // Not touched by the commands: it is the default code of the left arrow key, written with the
    // other settings.
    EXPECT_EQ(stored("LeftKey"), 37);
}

TEST_F(MainFrameTest, TheTargetFrameRateFollowsItsMenuAndTheConsole)
{
    storeSmallWindow();
    WindowApp app;
    std::vector<int> targets;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        if (frame != 2)
            return true;
        // A run of a set number of frames keeps the stored value out unless it is chosen.
        EXPECT_EQ(a.sceneSurface().targetFps(), 0);
        EXPECT_TRUE(w.isChecked(CMD_TARGET_FPS_OFF));
        w.onCommand(CMD_TARGET_FPS_60);
        targets.push_back(a.sceneSurface().targetFps());
        EXPECT_TRUE(w.isChecked(CMD_TARGET_FPS_60));
        EXPECT_FALSE(w.isChecked(CMD_TARGET_FPS_OFF));
        for (const char* line : {"set TargetFps 30", "set TargetFps 500", "rm TargetFps"}) {
            TextString answer;
            ConsoleWindow::execute(a, w.console(), line, answer);
            // Read after every command, which together with the menu choice gives four values: 60
            // from the menu, 30 as set, 0 because 500 is refused, and 30 once the setting has been
            // removed and the default applies.
            targets.push_back(a.sceneSurface().targetFps());
        }
        EXPECT_TRUE(w.isChecked(CMD_TARGET_FPS_30));  // the default again
        return false;
    };
    // Must begin before the run, since the message about the refused value is printed during it,
    // and be ended by GetCapturedStderr before the checks.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // 500 is no frame rate: the scene is drawn at the whole size, and that is said.
    EXPECT_EQ(targets, (std::vector<int>{60, 30, 0, 30}));
    EXPECT_NE(err.find("fogdemo: the stored TargetFps 500 is no frame rate"), std::string::npos) << err;
    EXPECT_EQ(stored("TargetFps"), -12345);  // removed
}

TEST_F(MainFrameTest, AStoredWindowTheScreenCannotHoldOpensFittedToIt)
{
    // A width of 100000 is far beyond the screen, while the height of 300 fits. Only the width may
    // be cut, to 1024, and at close the right edge is stored as 0 + 1024.
    storeWindow(0, 100000, 0, 300);
    WindowApp app;
    app.script = [](WindowApp&, MainFrame&, int frame) { return frame < 3; };
    EXPECT_EQ(app.run(), 0);
    ASSERT_EQ(app.closed.size(), 1u);
    EXPECT_EQ(app.closed[0].rect.width(), 1024);
    EXPECT_EQ(app.closed[0].rect.height(), 300);
    EXPECT_EQ(stored("WindowedRight"), 1024);
}

TEST_F(MainFrameTest, PauseKeysHoldTheTimelineAndTheBracketsSeekFiveSeconds)
{
    storeSmallWindow();
    WindowApp app;
    // With a fixed step the time depends on the frame number alone: 0.5 in frame 1 and 1.0 in
    // frame 2, where the pause key is sent. That is what allows the exact comparison of doubles
    // below.
    app.options.fixedStep = 0.5;
    app.length = 112;
    std::vector<double> times;
    app.script = [&](WindowApp& a, MainFrame& w, int frame) {
        switch (frame) {
        case 2: tap(w, 'P'); break;
        case 4: times.push_back(a.time); break;
        case 6:
            times.push_back(a.time);  // still paused
            // Pause and P work the same switch. If the repeat on the next line counted too, the
            // timeline would be switched twice and remain at 1.0, and frame 8 would not read 2.0.
            injectKey(w, platform::VK_PAUSE, true);
            injectKey(w, platform::VK_PAUSE, true, false, true);  // a held key's repeat changes nothing
            injectKey(w, platform::VK_PAUSE, false);
            break;
        case 8: times.push_back(a.time); break;  // resumed: 1 s later
        // Sent at 2.5 s. The seek gives 7.5, and the step of the next frame makes it the expected
        // 8.0.
        case 9: tap(w, platform::VK_OEM_CLOSE_BRACKET); break;
        case 10: times.push_back(a.time); break;
        case 11:
            // Set by hand near the end of the 112 s timeline. The seek leads to 116, which wraps
            // to 4, and the next step gives 4.5.
            a.time = 111;
            tap(w, platform::VK_OEM_CLOSE_BRACKET);  // past the end: round to the start
            break;
        case 12: times.push_back(a.time); break;
        case 13:  // at 5 s, back twice: before the start, round to the end
            // Both taps fall in one frame and both must count. From 5 s the first leads to 0 and
            // the second to -5, which wraps to 112 - 5 = 107, and the next step gives 107.5.
            tap(w, platform::VK_OEM_OPEN_BRACKET);
            tap(w, platform::VK_OEM_OPEN_BRACKET);
            break;
        case 14: times.push_back(a.time); return false;
        }
        return true;
    };
    EXPECT_EQ(app.run(), 0);
    // Each seek comes before the next frame's step of 0.5 s.
    EXPECT_EQ(times, (std::vector<double>{1.0, 1.0, 2.0, 8.0, 4.5, 107.5}));
}

TEST(MenuLabel, AccessKeyMarksAreNotDrawnAndTheTabStartsTheShortcut)
{
    // Each row holds the menu text, the label expected from it and the shortcut, with null where
    // the text has no tab. A doubled ampersand stands for one that is drawn, and a single one at
    // the end of the text leaves nothing.
    const struct {
        const char* text;
        const char* label;
        const char* shortcut;
    } cases[] = {
        {"E&xit", "Exit", nullptr},
        {"&Restart graphics", "Restart graphics", nullptr},
        {"Fullscreen mode\tAlt-Enter", "Fullscreen mode", "Alt-Enter"},
        {"Salt && pepper", "Salt & pepper", nullptr},
        {"1024 x 768", "1024 x 768", nullptr},
        {"&", "", nullptr},
    };
    for (const auto& c : cases) {
        char label[64];
        // Starts as a real string, so the null expected for texts without a tab can only have been
        // written by menuLabel.
        const char* shortcut = "unset";
        platform::menuLabel(c.text, label, sizeof label, &shortcut);
        EXPECT_STREQ(label, c.label) << c.text;
        if (c.shortcut)
            EXPECT_STREQ(shortcut, c.shortcut) << c.text;
        else
            EXPECT_EQ(shortcut, nullptr) << c.text;
    }
    // Room for three characters and the terminator. Passing null for the shortcut is allowed when
    // the caller does not need it.
    char tiny[4];
    platform::menuLabel("Configure controls ...", tiny, sizeof tiny, nullptr);
    EXPECT_STREQ(tiny, "Con");  // cut to fit, always terminated
}
