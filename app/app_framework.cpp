// The application object: start-up, the message loop with main-window re-creation, one
// frame per idle pass, shut-down, and the framework's own bodies of the virtual operations.
#include "app/app_framework.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/install_layout.h"
#include "app/main_frame.h"
#include "console/console_window.h"
#include "framework/cpu_info.h"
#include "platform/clock.h"
#include "platform/frame_window.h"
#include "platform/stop_signals.h"
#include "platform/system.h"

// Base constructors run first, so a derived class that adds commands in its own constructor adds
// them to commands_ after these.
AppFramework::AppFramework()
{
    addFrameworkCommands();
    demo.addCommands(commands_);
}

AppFramework::~AppFramework() { delete mainWindowObject_; }

// --- start, loop, frame, exit ---

bool AppFramework::InitInstance()
{
    // All data files are opened relative to the program's folder (or the --data folder).
    const std::string folder = options.dataDir.empty() ? dataFolderFor(platform::programFolder()) : options.dataDir;
    // Cleared so that the message below can tell the cases apart: a nonzero errno then comes from
    // this call, and zero gives the general wording. A failure is reported but does not stop the
    // start.
    errno = 0;
    if (!platform::setWorkingDirectory(folder))
        std::fprintf(stderr, "fogdemo: cannot change to the folder %s: %s\n", folder.c_str(),
                     errno ? std::strerror(errno) : "it cannot be entered");
    platform::setBatchMode(options.batch());

    ProbeCpu();
    cpuHz = MeasureCpuHz();

    moveSpeed = 1024.0f;
    for (uint8_t& k : keyState)
        k = 0;
    keyBindings.setDefaults();
    soundVolume = 100;
    // Must follow the defaults above, since it is handed pointers to the same bindings and volume.
    // storedBindings is kept until ExitInstance, which passes it to writeKeyBindings.
    readStartSettings(&keyBindings, &soundVolume, &storedBindings);
    consoleHistory = ConsoleHistory(ConsoleHistory::defaultPath());
    consoleHistory.load();

    showDebugInfo = false;
    fontTexture = -1;
    windowRequest = WINDOW_FROM_SETTINGS;
    if (options.windowed || options.offscreen)  // an off-screen run has no screen to fill
        windowRequest = WINDOW_WINDOWED;
    else if (options.fullScreen)
        windowRequest = WINDOW_FULLSCREEN;
    showFps = true;

    // Runs before the main window object exists, so an override of init() finds m_pMainWnd not yet
    // adopted.
    init();
    adoptMainWindow(createMainWindow(windowRequest));
    resetCamera();
    time = options.hasStartTime ? options.startTime : 0.0;
    previousFrameTime_ = time;
    // The first advanceClock measures from this reading. Left at 0, the first step would be the
    // counter's whole value divided by cpuHz.
    currentTsc = platform::readTimeStampCounter();
    return true;
}

// Alternates between drawing frames while no message waits and draining the message queue. Stop
// signals, window requests and quitting are dealt with after a drain, in that order.
int AppFramework::Run()
{
    bool idle = true;
    long idleCount = 0;
    for (;;) {
        if (idle) {
            while (!isMessageWaiting()) {
                // OnIdle returns 1 as long as there is a window, so frames follow one another
                // until a message arrives. A 0 clears idle and control goes to PumpMessage with no
                // message waiting.
                if (!OnIdle(idleCount++)) {
                    idle = false;
                    break;
                }
            }
        }
        bool quit = false;
        do {
            if (!PumpMessage()) {
                quit = true;
                break;
            }
            // Matters after OnIdle has returned 0: without a message that sets idle again, the
            // loop would pump messages and draw no more frames.
            if (IsIdleMessage()) {
                idle = true;
                idleCount = 0;
            }
        } while (isMessageWaiting());

        // Comes before the window request is looked at, because a stop signal clears
        // windowRequest; in the other order a new window could still open after the signal.
        checkStopSignal();
        // A pending request outranks a quit seen in the same drain: continue drops the local quit
        // flag, so closing the old window in order to replace it does not end the program.
        if (windowRequest != WINDOW_NONE) {
            adoptMainWindow(createMainWindow(windowRequest));
            continue;
        }
        if (quit)
            return ExitInstance();
    }
}

void AppFramework::adoptMainWindow(platform::FrameWindow* window)
{
    // The previous window is gone from the screen already; only its object remains.
    delete mainWindowObject_;
    // This pointer owns the object; m_pMainWnd merely refers to it, and is null when the window
    // does not exist. The object is kept even then, as ExitInstance still asks it whether it
    // started.
    mainWindowObject_ = window;
    m_pMainWnd = window && window->exists() ? window : nullptr;
    if (!m_pMainWnd && windowRequest != WINDOW_NONE) {
        // Creation failed before the window could ask for anything: end the program.
        std::fprintf(stderr, "fogdemo: cannot create the main window\n");
        raiseExitStatus(1);
        // Left set, the request would make Run try the creation again on each round and skip the
        // quit posted below.
        windowRequest = WINDOW_NONE;
        platform::postQuitMessage();
    }
}

void AppFramework::checkStopSignal()
{
    const int signal = platform::stopSignal();
    if (signal == 0 || stopSignalSeen_)
        return;
    // Both Run and OnIdle call this, so the flag makes sure that the signal is served once.
    stopSignalSeen_ = true;
    windowRequest = WINDOW_NONE;  // no new window after this one
    onStopSignal(signal);
}

void AppFramework::onStopSignal(int signal)
{
    if (options.batch())
        raiseExitStatus(platform::stopSignalExitStatus(signal));
    // With a window the normal closing path is taken; without one nothing would end the loop, so
    // the quit message is posted directly.
    if (m_pMainWnd)
        m_pMainWnd->postClose();
    else
        platform::postQuitMessage();
}

void AppFramework::raiseExitStatus(int status)
{
    // Keeps the maximum: 1 followed by 130 gives 130, and 130 followed by 1 stays 130.
    if (status > exitStatus_)
        exitStatus_ = status;
}

void AppFramework::advanceClock()
{
    // Both counter readings move on even with a fixed step, so they keep spanning the real time
    // between two frames.
    previousTsc = currentTsc;
    currentTsc = platform::readTimeStampCounter();
    double step = options.fixedStep;
    if (step <= 0) {
        // The signed difference turns a counter that reads slightly lower than before into a small
        // negative step instead of a huge one. For example 48,000,000 ticks at 3,000,000,000 Hz
        // give 0.016 s; a cpuHz of 0 is replaced by 1 to avoid dividing by zero.
        const int64_t ticks = static_cast<int64_t>(currentTsc - previousTsc);
        step = static_cast<double>(ticks) / static_cast<double>(cpuHz ? cpuHz : 1);
    }
    // Serves one frame and overrides both the measured and the fixed step. From time 2.0 with 2.5
    // requested, frameTime is 0.5 and time is assigned 2.5 rather than summed.
    if (nextFrameTimeSet_) {
        nextFrameTimeSet_ = false;
        step = nextFrameTime_ - time;
        time = nextFrameTime_;
        frameTime = static_cast<float>(step);
        return;
    }
    frameTime = static_cast<float>(step);
    // The timeline takes the step in double: its float frameTime would be rounded again.
    if (!paused)
        time += step;
}

void AppFramework::setNextFrameTime(double t)
{
    // A second call before the next advanceClock replaces the first.
    nextFrameTime_ = t;
    nextFrameTimeSet_ = true;
}

int AppFramework::OnIdle(long)
{
    if (!m_pMainWnd)
        return 0;  // nothing to draw into: wait for the next message
    // Copied before the clock moves, so that previousFrameTime_ and time enclose the step of this
    // frame.
    previousFrameTime_ = time;
    advanceClock();
    {
        StageTimer timer(frameStats, STAGE_CAMERA);
        updateCamera();
        if (demo.recording)
            recordDemoFrame();
    }
    beginFrame();
    const bool keepGoing = renderFrame();
    sceneFinished();
    // Asked once and remembered, so the overlay is drawn exactly once in the frame, either before
    // or after presentScene.
    const bool overlayWithScene = overlayGoesWithScene();
    if (overlayWithScene)
        drawTimedOverlay();
    {
        StageTimer timer(frameStats, STAGE_PRESENT);
        presentScene();
    }
    if (!overlayWithScene)
        drawTimedOverlay();
    finishFrame();
    if (m_pMainWnd) {
        StageTimer timer(frameStats, STAGE_UI);
        m_pMainWnd->onFrameUi();
    }
    uiFinished();
    {
        StageTimer timer(frameStats, STAGE_SWAP);
        swapBuffers();
    }
    frameStats.endFrame();
    ++framesDrawn;
    if (!execDone_) {
        // Once the first frame is drawn, so that "stats" and the like have something to say.
        execDone_ = true;
        runExecCommands();
    }
    // Looked at here as well as in Run, because frames can follow one another for a long time
    // without a message that would bring control back there.
    checkStopSignal();
    // A negative options.frames means no limit. With a limit of 3, framesDrawn is 3 at the end of
    // the third frame and the close is posted; closePosted_ keeps later frames from posting it
    // again.
    const bool enoughFrames = options.frames >= 0 && framesDrawn >= options.frames;
    if ((!keepGoing || enoughFrames) && m_pMainWnd && !closePosted_) {
        closePosted_ = true;
        m_pMainWnd->postClose();
    }
    return 1;
}

void AppFramework::drawTimedOverlay()
{
    StageTimer timer(frameStats, STAGE_OVERLAY);
    drawOverlay();
}

int AppFramework::ExitInstance()
{
    demo.shutdown();  // ends a recording, frees the records, closes the playback log
    exit();
    writeKeyBindings(keyBindings, &storedBindings);
    // A window whose context or scene could not be made ended the program: a failure
    // (its reason is on standard error already).
    const MainFrame* last = dynamic_cast<const MainFrame*>(mainWindowObject_);
    // Looks at the owned object, not at m_pMainWnd, which may be null by now. The cast gives null
    // for no window or another window class, and the status is then left alone.
    if (last && !last->started)
        raiseExitStatus(1);
    return exitStatus_;
}

platform::FrameWindow* AppFramework::createMainWindow(int request)
{
    // The new window has not been asked to close yet, so OnIdle must be free to post to it.
    closePosted_ = false;
    return new MainFrame(this, request);
}

// --- camera and keys ---

void AppFramework::resetCamera()
{
    position = Vector3(0, 0, 0);
    angles = Vector3(0, 0, 0);
}

void AppFramework::onKey(int virtualKey, bool pressed)
{
    // The mask keeps the index within the 256 entries. State is recorded for releases too, but the
    // actions below belong to presses; if two bindings share a key, the first match wins.
    keyState[virtualKey & 0xFF] = pressed ? 1 : 0;
    if (!pressed)
        return;
    if (virtualKey == keyBindings.showFps)
        showFps = !showFps;
    else if (virtualKey == keyBindings.screenshot)
        takeScreenshot();
    else if (virtualKey == keyBindings.toggleFlight)
        freeFlight = !freeFlight;
}

void AppFramework::rotateCamera(float dPitch, float dYaw, float dRoll) { angles += Vector3(dPitch, dYaw, dRoll); }

void AppFramework::releaseAllKeys()
{
    // Goes through the virtual onKey instead of clearing the array, so overrides see the releases
    // too.
    for (int k = 0; k < 256; ++k)
        if (keyState[k])
            onKey(k, false);
}

bool AppFramework::keyDown(int32_t virtualKey) const { return keyState[virtualKey & 0xFF] != 0; }

void AppFramework::updateCamera()
{
    // Playback sets the pose itself, and the return keeps the movement keys from altering it.
    if (demo.playing) {
        demo.playFrame(frameTime, position, angles);
        return;
    }
    // Axes of the previous frame's view matrix: rows 0, 1, 2 are right, up and forward.
    const Vector3 right(modelView[0], modelView[4], modelView[8]);
    // The matrix is stored column by column, so row 1 sits at indices 1, 5 and 9.
    const Vector3 up(modelView[1], modelView[5], modelView[9]);
    const Vector3 forward(modelView[2], modelView[6], modelView[10]);
    Vector3 d(0, 0, 0);
    if (keyDown(keyBindings.left))
        d -= right;
    if (keyDown(keyBindings.right))
        d += right;
    if (keyDown(keyBindings.backwards))
        d -= forward;
    if (keyDown(keyBindings.forwards))
        d += forward;
    if (keyDown(keyBindings.down))
        d -= up;
    if (keyDown(keyBindings.up))
        d += up;
    // The move below still applies in the same frame, starting from the origin.
    if (keyDown(keyBindings.reset))
        resetCamera();
    // With no key held, or with opposite keys cancelling out, d is zero and has no direction to
    // normalise.
    if (d.squaredLength() != 0)
        d.fastNormalize();  // diagonal movement is as fast as straight movement
    // At 1024 units a second and a frameTime of 0.016 s this moves 16.384 units. The virtual call
    // lets an override see the movement.
    setCameraPosition(position + d * (moveSpeed * frameTime));
}

void AppFramework::setCameraPosition(const Vector3& p) { position = p; }

// --- demo recording ---

bool AppFramework::startDemoRecording(const char* fileName) { return demo.startRecording(fileName); }
void AppFramework::recordDemoFrame() { demo.recordFrame(position, angles); }
void AppFramework::stopDemoRecording() { demo.stopRecording(); }
bool AppFramework::loadDemo(const char* fileName) { return demo.load(fileName); }

// --- the timeline ---

void AppFramework::describeTime(TextString& result, bool markPause) const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s%s", time, markPause && paused ? " (paused)" : "");
    result.append(text);
}

void AppFramework::setPaused(bool pause)
{
    // Setting the present state again does not reach onTimelineChanged.
    if (pause == paused)
        return;
    paused = pause;
    onTimelineChanged(false);
}

void AppFramework::seekTimeline(double t)
{
    const double length = timelineLength();
    if (length > 0) {
        // fmod keeps the sign of t, hence the correction after it. With a length of 60, 65 becomes
        // 5, and -5 stays -5 and then becomes 55. Without a length, negative times become 0.
        t = std::fmod(t, length);
        if (t < 0)
            t += length;
    } else if (t < 0) {
        t = 0;
    }
    time = t;
    onTimelineChanged(true);
}

double AppFramework::timelineLength() { return 0; }
void AppFramework::onTimelineChanged(bool) {}

bool AppFramework::handleApiCommand(const char* commandLine, TextString& result)
{
    ConsoleEffects effects;
    // No console is passed, and the effects the command reports are dropped when this returns.
    return runCommand(commands_, nullptr, commandLine, result, effects);
}

void AppFramework::storedValueChanged(const char* name)
{
    if (MainFrame* frame = dynamic_cast<MainFrame*>(m_pMainWnd))
        frame->storedValueChanged(name);
}

void AppFramework::requestClose()
{
    if (m_pMainWnd)
        m_pMainWnd->postClose();
}

// --- hooks with empty framework bodies (the rendering layer and the demo fill them) ---

TextString AppFramework::collectErrors() { return TextString(); }
void AppFramework::setViewport(int, int) {}
void AppFramework::setTargetFps(int) {}
bool AppFramework::overlayGoesWithScene() { return false; }
void AppFramework::presentScene() {}
void AppFramework::adjustDisplayMode(int&, int&, int&, int&) {}
bool AppFramework::initGraphics(platform::FrameWindow*, int, bool, int) { return false; }
bool AppFramework::init() { return true; }
void AppFramework::exit() {}
bool AppFramework::load() { return true; }
void AppFramework::unload() {}
void AppFramework::beginFrame() {}
// False makes OnIdle post a close, so an application that does not override this ends after its
// first frame.
bool AppFramework::renderFrame() { return false; }
void AppFramework::swapBuffers() {}
void AppFramework::exitGraphics(platform::FrameWindow*) {}
void AppFramework::takeScreenshot() {}
void AppFramework::drawText(const char*, float, float, float, float) {}
void AppFramework::sceneFinished() {}
void AppFramework::finishFrame() {}
void AppFramework::uiFinished() {}
bool AppFramework::captureFrame(const char*) { return false; }
void AppFramework::drawOverlay() { overlay.draw(*this); }
void AppFramework::describeForOverlay(DebugInfo&) {}

void AppFramework::runExecCommands()
{
    // Null when there is no window or it is not a MainFrame; the commands then run without a
    // console.
    MainFrame* frame = dynamic_cast<MainFrame*>(m_pMainWnd);
    for (const std::string& command : options.execCommands) {
        TextString answer;
        ConsoleWindow::execute(*this, frame ? frame->console() : nullptr, command.c_str(), answer);
        answer.replaceAll("\r\n", "\n");
        std::fputs(answer.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}
