// Window re-creation in one run of the demo application with its content: "Restart graphics"
// 50 times, then Alt-Enter to full screen and back 10 times, each window drawing two frames
// of the sequence. From window to window the resident memory, the open files, the textures
// the render device holds and the GL objects of the context (textures, framebuffers,
// renderbuffers, vertex and fragment programs) must not grow, and the
// settings file must read back afterwards with the windowed mode stored.
// FOGDEMO_RECREATION_CYCLES changes the number of restarts (at least 10).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include "app/main_frame.h"
#include "demo/scene_demo_app.h"
#include "framework/settings_store.h"
#include "opengl/render_device.h"
#include "platform/frame_window.h"
#include "platform/heap_policy.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define FOGDEMO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOGDEMO_UNDER_ASAN 1
#endif
#endif

#ifdef FOGDEMO_UNDER_ASAN
// Freed blocks are neither held back nor kept from the system, so resident memory shows what
// the program holds (the environment's ASAN_OPTIONS still come on top of these).
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0:allocator_release_to_os_interval_ms=1000";
}
#endif

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

struct WindowSample {
    bool fullScreen;
    long rssKb;
    int openFiles;
    int deviceTextures;
    int contextTextures;
    int contextOtherObjects;  // framebuffers, renderbuffers and programs
};

int openFiles()
{
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(dir))
            n += e->d_name[0] != '.';
        closedir(dir);
    }
    return n - 1;  // the listing's own descriptor
}

class RecreationApp : public SceneDemoApp {
public:
    int restarts = 50;
    int altEnters = 20;  // ten round trips
    int restartsDone = 0, altEntersDone = 0;
    std::vector<WindowSample> samples;

    // Every window draws the same two frames of the fire at 30 s: the driver compiles code
    // for each new combination of states it meets and keeps some of it for the process, so
    // a window that reached new parts of the timeline would take memory no window gives back.
    bool load() override
    {
        framesInWindow_ = 0;
        time = 29.0f;
        return SceneDemoApp::load();
    }

    bool renderFrame() override
    {
        const bool more = SceneDemoApp::renderFrame();
        MainFrame* w = dynamic_cast<MainFrame*>(m_pMainWnd);
        if (!w || ++framesInWindow_ != 2)
            return more;
        // The heap's free pages go back first: resident memory then shows what the program
        // holds, not where the allocator's trim last happened to fall.
        platform::returnFreeHeapMemory();
        samples.push_back({w->fullScreen, testsupport::residentKb(getpid()), openFiles(), deviceTextures(),
                           contextTextures(), contextOtherObjects()});
        if (restartsDone < restarts) {
            ++restartsDone;
            w->onCommand(CMD_RESTART_GRAPHICS);
        } else if (altEntersDone < altEnters) {
            ++altEntersDone;
            w->onSysKeyDown(platform::VK_RETURN, platform::KEYFLAG_ALT_DOWN);
        } else {
            w->postClose();
        }
        return more;
    }

private:
    int deviceTextures() const
    {
        int n = 0;
        if (renderer)
            for (int i = renderer->nextTexture(-1); i >= 0; i = renderer->nextTexture(i))
                ++n;
        return n;
    }
    static int contextTextures() { return countNames(glIsTexture); }

    static int contextOtherObjects()
    {
        int n = 0;
        for (const char* query : {"glIsFramebuffer", "glIsRenderbuffer", "glIsProgramARB"}) {
            using IsObject = GLboolean (*)(GLuint);
            if (auto isObject = reinterpret_cast<IsObject>(
                    glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(query))))
                n += countNames(isObject);
        }
        return n;
    }

    template <typename IsObject>
    static int countNames(IsObject isObject)
    {
        int n = 0;
        for (GLuint name = 1; name < 4096; ++name)
            n += isObject(name) == GL_TRUE;
        return n;
    }

    int framesInWindow_ = 0;
};

}  // namespace

TEST(Recreation, RestartsAndAltEnterCyclesGrowNothing)
{
    REQUIRE_DISPLAY();
    REQUIRE_STAGED_CONTENT();
    const std::string content = testsupport::stagedBin();
    ScratchDir config;
    EnvGuard xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    // The driver renders on the calling thread (see the soak run: worker threads' allocator
    // arenas grow on their own).
    EnvGuard threads{"LP_NUM_THREADS", "0"};
    const std::string startFolder = platform::workingDirectory();

    RecreationApp app;
    const char* cyclesText = std::getenv("FOGDEMO_RECREATION_CYCLES");
    if (cyclesText)
        app.restarts = std::max(10, std::atoi(cyclesText));
    app.options.windowed = true;
    app.options.sceneWidth = 320;
    app.options.sceneHeight = 240;
    app.options.noSound = true;
    app.options.fixedStep = 0.5;
    app.options.dataDir = content;
    app.options.frames = 10 * (app.restarts + app.altEnters + 1);  // a safety net
    ASSERT_TRUE(app.InitInstance());
    app.Run();
    platform::setWorkingDirectory(startFolder);

    ASSERT_EQ(app.restartsDone, app.restarts);
    ASSERT_EQ(app.altEntersDone, app.altEnters);
    ASSERT_EQ(app.samples.size(), static_cast<size_t>(app.restarts + app.altEnters + 1));

    // The first windows warm caches; from the tenth on nothing may grow. A full-screen window
    // has no menu bar or console, so its context holds a texture fewer than a windowed one.
    const WindowSample& settled = app.samples[9];
    const WindowSample& firstFullScreen = app.samples[app.restarts + 1];
    ASSERT_TRUE(firstFullScreen.fullScreen);
    long laterPeak[2] = {0, 0};  // windowed, full screen
    std::string rss;
    for (size_t i = 0; i < app.samples.size(); ++i) {
        const WindowSample& s = app.samples[i];
        const WindowSample& sameMode = s.fullScreen ? firstFullScreen : settled;
        EXPECT_EQ(s.fullScreen, i > static_cast<size_t>(app.restarts) && (i - app.restarts) % 2 == 1) << "window " << i;
        EXPECT_EQ(s.deviceTextures, settled.deviceTextures) << "window " << i;
        EXPECT_EQ(s.contextTextures, sameMode.contextTextures) << "window " << i;
        EXPECT_EQ(s.contextOtherObjects, sameMode.contextOtherObjects) << "window " << i;
        if (i >= 9) {
            EXPECT_LE(s.openFiles, settled.openFiles) << "window " << i;
            laterPeak[s.fullScreen] = std::max(laterPeak[s.fullScreen], s.rssKb);
        }
        rss += std::to_string(s.rssKb / 1024) + " ";
    }
    std::printf("resident memory per window (MB): %s\n", rss.c_str());
    std::printf("GL objects of a windowed context: %d textures, %d framebuffers, renderbuffers and programs\n",
                settled.contextTextures, settled.contextOtherObjects);
#ifdef FOGDEMO_UNDER_ASAN
    // AddressSanitizer's allocator hands pages back when it likes (lost memory is its leak
    // check's to report): only a gross growth counts here.
    const long toleranceKb = 16 * 1024;
#else
    const long toleranceKb = 4 * 1024;
#endif
    EXPECT_LE(laterPeak[0], settled.rssKb + toleranceKb) << "windowed: " << rss;
    EXPECT_LE(laterPeak[1], firstFullScreen.rssKb + toleranceKb) << "full screen: " << rss;

    SettingsStore settings;
    ASSERT_TRUE(settings.load());
    int32_t fullScreen = -1;
    EXPECT_TRUE(settings.readInt("FullScreen", &fullScreen));
    EXPECT_EQ(fullScreen, 0);
}
