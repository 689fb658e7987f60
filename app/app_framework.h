// AppFramework: the application object. It owns everything that lives for the whole
// process — camera, clock, key state and bindings, overlay flags, demo recording — runs the
// message and frame loop, re-creates the main window on request, and declares the virtual
// operations through which the OpenGL layer (GraphicsApp) and the demo plug in.
#pragma once

#include <cstdint>

#include "app/command_line.h"
#include "app/debug_overlay.h"
#include "app/demo_recorder.h"
#include "console/command_host.h"
#include "console/command_table.h"
#include "console/console_history.h"
#include "framework/frame_stats.h"
#include "framework/key_bindings.h"
#include "framework/settings_baseline.h"
#include "framework/text_string.h"
#include "framework/vector_math.h"
#include "platform/platform_app.h"

class RenderDevice;
namespace platform {
class FrameWindow;
}

// Bits per channel, depth and stencil that the application wants in its frame buffer.
struct PixelFormatRequest {
    int32_t redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
};

// Pending main-window (re)creation.
enum WindowRequest {
    WINDOW_NONE = 0,
    WINDOW_FROM_SETTINGS = 1,  // first window: the stored FullScreen setting decides
    WINDOW_FULLSCREEN = 2,
    WINDOW_WINDOWED = 3,
};

class AppFramework : public PlatformApp, public CommandHost {
public:
    AppFramework();
    ~AppFramework() override;

    bool InitInstance() override;
    int Run() override;
    int OnIdle(long count) override;
    int ExitInstance() override;

    // --- the application's virtual operations, in slot order ---
    virtual PixelFormatRequest getPixelFormat() = 0;
    virtual void resetCamera();
    virtual void onKey(int virtualKey, bool pressed);
    virtual void rotateCamera(float dPitch, float dYaw, float dRoll);
    virtual TextString collectErrors();  // rendering layer
    virtual void updateCamera();
    virtual void setCameraPosition(const Vector3& p);
    virtual bool startDemoRecording(const char* fileName);
    virtual void recordDemoFrame();
    virtual void stopDemoRecording();
    virtual bool loadDemo(const char* fileName);
    virtual void setViewport(int width, int height);  // rendering layer
    // The target frame rate of the scene's dynamic resolution; 0 turns it off.
    virtual void setTargetFps(int fps);  // rendering layer
    // The main window follows the stored values it uses.
    void storedValueChanged(const char* name) override;
    virtual void adjustDisplayMode(int& width, int& height, int& colorBits, int& refreshRate);
    virtual bool initGraphics(platform::FrameWindow* window, int multisample, bool fullScreen,
                              int refreshRate);  // rendering layer
    virtual bool init();
    virtual void exit();
    virtual bool load();
    virtual void unload();
    virtual void beginFrame();
    virtual bool renderFrame();
    virtual void swapBuffers();                                // rendering layer
    virtual void exitGraphics(platform::FrameWindow* window);  // rendering layer
    virtual void takeScreenshot();                             // rendering layer
    virtual void drawText(const char* text, float x, float y, float charWidth,
                          float charHeight);  // rendering layer

    // Builds the main window for a request; the loop calls it for every (re)creation.
    virtual platform::FrameWindow* createMainWindow(int request);
    // After renderFrame, before the frame counter, the overlay, menus and console: the
    // scene alone is drawn (clean captures are taken here).
    virtual void sceneFinished();
    // Whether the counter and overlay go with the scene (before presentScene) rather than
    // over it in the window (after); false in the framework.
    virtual bool overlayGoesWithScene();
    // After sceneFinished: a scene drawn elsewhere than in the window is shown in it.
    virtual void presentScene();  // rendering layer
    // After the overlay, before the window's UI and the swap: the finished scene is in the
    // back buffer (the rendering layer serves screenshot requests here).
    virtual void finishFrame();
    // After the window's UI, just before the swap: the whole picture of the frame.
    virtual void uiFinished();
    // What the debug overlay says of the run; each layer fills what it knows (the framework
    // has the show's time in it already).
    virtual void describeForOverlay(DebugInfo& info);
    // Saves the finished scene of this frame as an image file; false when it cannot.
    virtual bool captureFrame(const char* path);

    // --- state shared with the window, the rendering layer and the demo ---
    TextString debugText;
    int32_t windowRequest = WINDOW_NONE;
    RenderDevice* renderer = nullptr;
    int32_t fontTexture = -1;
    Vector3 position;
    Vector3 angles;  // x = pitch, y = yaw, z = roll, radians
    Matrix4 projection;
    Matrix4 modelView;  // view matrix of the last drawn frame
    uint64_t cpuHz = 0;
    uint64_t previousTsc = 0;
    uint64_t currentTsc = 0;
    float frameTime = 0;
    // Seconds on the demo timeline. A double, so that any fixed step still moves it on late
    // in the show (a float sum stands still once the step is below half its precision).
    double time = 0;
    float moveSpeed = 1024.0f;
    int32_t soundVolume = 100;
    uint8_t keyState[256] = {};
    bool showFps = true;
    bool showDebugInfo = false;
    DemoRecorder demo;
    FrameStats frameStats;  // where the frames' time goes (the "stats" command)
    KeyBindings keyBindings;
    SettingsBaseline storedBindings;  // the bindings as read at start (writeKeyBindings)
    ConsoleHistory consoleHistory;    // the console's input lines, for the run and across runs

    // The ToggleFlight key switches between the camera path and free flight; free flight starts
    // from the pose the path had (position and angles), which the demo then leaves alone.
    bool freeFlight = false;
    RunOptions options;         // this run's command line
    uint64_t startCounter = 0;  // performance counter when the program started
    long framesDrawn = 0;       // frames since start, for the batch options

    // The frame-rate counter and the debug overlay (their sample ring lives for the run).
    DebugOverlay overlay;

    // --- the timeline: pause and seek (the Pause and P keys, [ and ], the console) ---
    // While paused the timeline stands still; the frames go on (free flight, the UI).
    bool paused = false;
    void setPaused(bool pause);
    // Moves the timeline to t seconds; with a timeline length, a time past its end (or
    // before 0) wraps round into it.
    void seekTimeline(double t);
    static constexpr double SEEK_STEP = 5.0;  // seconds per [ or ]
    // The next frame is drawn at timeline time t exactly (its clock step is t minus the time
    // now), paused or not: a batch run's frames fall on the times it asks for (frame k of an
    // export at k / fps), not on a sum of steps.
    void setNextFrameTime(double t);
    // The length of the timeline in seconds; 0 (the framework's): no end, no wrap.
    virtual double timelineLength();
    // The timeline was paused or resumed, or jumped (seek): the demo makes its music follow.
    virtual void onTimelineChanged(bool jumped);

    static AppFramework* get() { return static_cast<AppFramework*>(PlatformApp::instance()); }

    // Releases every pressed key (onKey with pressed false), as when the window loses the
    // keyboard focus and the key-ups of held keys go elsewhere.
    void releaseAllKeys();
    // The console's "quit": posts a close to the main window, if there is one.
    void requestClose() override;

    // --- console commands ---
    // The application's commands, which the console looks up after its own: every layer
    // adds its own when it is made (the framework the camera, timeline and demo commands,
    // GraphicsApp the context's questions).
    const CommandTable& commands() const override { return commands_; }
    void addCommand(ConsoleCommand command);
    // Runs a line through the application's commands alone (not the console's): false, and
    // result untouched, when none of them takes it.
    bool handleApiCommand(const char* commandLine, TextString& result);
    // Runs the --exec commands through the console's interpreter, each answer on standard
    // output (CR LF become line ends). Called once, after the first frame is drawn, so that
    // "stats" and the like have something to say.
    void runExecCommands();

    // The process exit status ExitInstance returns: 0 until something raises it (1 a failed
    // job, 130 / 143 a stop by SIGINT / SIGTERM); the highest status raised stays.
    void raiseExitStatus(int status);
    int exitStatus() const { return exitStatus_; }

protected:
    bool keyDown(int32_t virtualKey) const;
    // "12.345 s", with " (paused)" while paused (and markPause): the answer of "time" and
    // "seek".
    void describeTime(TextString& result, bool markPause = true) const;
    // The timeline time of the previous frame (for captures at a given time).
    double previousFrameTime_ = 0;

    // The clock step of one frame: the time-stamp counter, or the fixed step of a batch run.
    void advanceClock();
    // The frame counter and the debug overlay, drawn after the scene and before the swap.
    virtual void drawOverlay();
    // SIGINT or SIGTERM arrived (seen between frames, once): a batch run ends with the
    // signal's status, an interactive one closes its window as the close button does.
    virtual void onStopSignal(int signal);

private:
    // The camera, statistics and timeline commands (app/framework_commands.cpp).
    void addFrameworkCommands();
    // The frame counter and overlay, timed.
    void drawTimedOverlay();
    // Takes ownership of a new main window object, deleting the previous one.
    void adoptMainWindow(platform::FrameWindow* window);
    // Serves a stop signal that has arrived since the last look.
    void checkStopSignal();
    platform::FrameWindow* mainWindowObject_ = nullptr;
    bool closePosted_ = false;
    bool execDone_ = false;
    bool stopSignalSeen_ = false;
    int exitStatus_ = 0;
    CommandTable commands_;
    bool nextFrameTimeSet_ = false;
    double nextFrameTime_ = 0;
};
