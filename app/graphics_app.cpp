// GraphicsApp: context creation on SDL2 through platform/, the frame's viewport and swap,
// the console's GL questions, text, errors and screenshots of the finished frame.
#include "app/graphics_app.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/main_frame.h"
#include "app/scene_settings.h"
#include "console/console_window.h"
#include "framework/text_tokenizer.h"
#include "opengl/extensions.h"
#include "opengl/gl_errors.h"
#include "opengl/gl_initial_state.h"
#include "opengl/gl_queries.h"
#include "opengl/opengl_render_device.h"
#include "opengl/scene_target.h"
#include "opengl/screenshot.h"
#include "opengl/text_drawing.h"
#include "platform/clock.h"
#include "platform/frame_window.h"
#include "platform/system.h"

namespace {

// For comparisons: batch runs draw the scene into the window, at most the window's size, as
// before they had framebuffer objects of their own.
bool sceneInWindowForComparison()
{
    const char* inWindow = std::getenv("FOGDEMO_SCENE_IN_WINDOW");
    return inWindow && *inWindow && *inWindow != '0';
}

bool exactSceneSize(const RunOptions& options) { return options.exactSceneSize() && !sceneInWindowForComparison(); }

}  // namespace

GraphicsApp::GraphicsApp() : gl_(coreGLEntryPoints()) { addGLCommands(); }

GraphicsApp::~GraphicsApp() = default;

bool GraphicsApp::initGraphics(platform::FrameWindow* window, int multisample, bool, int)
{
    if (!window)
        return false;
    if (window_)
        exitGraphics(window_);  // one context at a time
    const PixelFormatRequest format = getPixelFormat();
    platform::GLContextRequest request;
    request.redBits = format.redBits;
    request.greenBits = format.greenBits;
    request.blueBits = format.blueBits;
    request.alphaBits = format.alphaBits;
    request.depthBits = format.depthBits;
    request.stencilBits = format.stencilBits;
    request.samples = multisample > 0 ? multisample : 0;
    fsaaAsked_ = request.samples;
    // A run of exact size draws its scene into a framebuffer object, which gets the samples;
    // the window shows only the resolved picture.
    if (exactSceneSize(options))
        request.samples = 0;
    if (!platform::createGLContext(*window, request, &contextInfo_))
        return false;
    window_ = window;

    loadExtensions();
    gl_ = loadGLEntryPoints();
    setInitialGLState(gl_, ext::has_WGL_ARB_multisample && contextInfo_.samples > 0);
    device_ = new OpenGLRenderDevice(window, gl_);
    renderer = device_;
    if (viewportWidth_ > 0 && viewportHeight_ > 0)
        setViewport(viewportWidth_, viewportHeight_);
    return startSceneSurface();
}

bool GraphicsApp::startSceneSurface()
{
    SceneSurface::Plan plan;
    plan.exactSize = exactSceneSize(options);
    plan.width = options.sceneWidth > 0 ? options.sceneWidth : DEFAULT_SCENE_WIDTH;
    plan.height = options.sceneHeight > 0 ? options.sceneHeight : DEFAULT_SCENE_HEIGHT;
    plan.samples = plan.exactSize ? fsaaAsked_ : contextInfo_.samples;
    plan.showInWindow = !options.offscreen;
    plan.floatColour = runFogPrecision(options) == 16;
    if (plan.floatColour && !hasFloatColourTargets(gl_)) {
        const char* lacks = "the driver cannot blend into float colour (OpenGL 3.0 or GL_ARB_color_buffer_float)";
        if (options.fogPrecision == 16) {
            std::fprintf(stderr, "fogdemo: --fog-precision 16 needs float colour targets: %s\n", lacks);
            raiseExitStatus(2);
            return false;
        }
        std::fprintf(stderr,
                     "fogdemo: the stored FogPrecision 16 needs float colour targets: %s; the fog is drawn "
                     "with 8\n",
                     lacks);
        plan.floatColour = false;
    }
    std::string problem;
    bool usage = false;
    surfaceFailed_ = false;
    newContext_ = true;
    if (surface_.start(*device_, plan, &problem, &usage))
        return true;
    std::fprintf(stderr, "fogdemo: %s%s\n", problem.c_str(), usage ? "; give a smaller --size" : "");
    raiseExitStatus(usage ? 2 : 1);
    return false;
}

void GraphicsApp::exitGraphics(platform::FrameWindow* window)
{
    surface_.stop();  // its framebuffer objects go before the device's textures
    if (device_) {
        device_->releaseAll();
        delete device_;
    }
    device_ = nullptr;
    renderer = nullptr;
    if (window)
        platform::destroyGLContext(*window);
    window_ = nullptr;
    gl_ = coreGLEntryPoints();
    screenshotRequested_ = false;
}

void GraphicsApp::setViewport(int width, int height)
{
    viewportWidth_ = width;
    viewportHeight_ = height;
    if (!window_)
        return;  // kept for the context that comes next
    gl_.glViewport(0, 0, width, height);
    if (device_)
        device_->setWindowViewport(width, height);
}

void GraphicsApp::swapBuffers()
{
    if (!window_)
        return;
    platform::swapGLBuffers(*window_);
    // An off-screen surface is shown to nobody, so nothing makes the driver finish a frame
    // before the next one is queued behind it: llvmpipe then holds the binned triangles of
    // frame after frame (1.6 GB after 15 s of the cavern at 800 x 600). Waiting here keeps
    // one frame in the driver at a time, as a window's swap does.
    if (options.offscreen)
        gl_.glFinish();
}

void GraphicsApp::addGLCommands()
{
    // Answered only while a context exists; without one they are unknown commands. The
    // context's strings stand after the console's cpu (130), the extensions in a section
    // of their own.
    const auto contextString = [this](GLenum name) -> CommandHandler {
        return [this, name](CommandCall&, TextString& result) {
            if (!window_)
                return false;
            answerContextString(gl_, name, result);
            return true;
        };
    };
    addCommand({"vendor", "vendor", "show graphic card vendor", contextString(GL_VENDOR), {140}});
    addCommand({"renderer", "renderer", "show renderer", contextString(GL_RENDERER), {150}});
    addCommand({"version", "version", "show driver version", contextString(GL_VERSION), {160}});
    addCommand({"extensions",
                "extensions",
                "list supported OpenGL extensions",
                [this](CommandCall& call, TextString& result) {
                    if (!window_)
                        return false;
                    char detail[16];
                    const bool known = call.tokens.nextToken(detail, sizeof detail, IsNameChar) &&
                                       strcasecmp(detail, "known") == 0;
                    answerExtensions(gl_, known, result);
                    return true;
                },
                {200, "OpenGL only:"}});
}

void GraphicsApp::describeForOverlay(DebugInfo& info)
{
    AppFramework::describeForOverlay(info);
    const char* renderer = window_ ? reinterpret_cast<const char*>(gl_.glGetString(GL_RENDERER)) : nullptr;
    if (renderer)
        info.renderer = renderer;
    // The size the scene was drawn at: a framebuffer object's (a batch run's, a scale of the
    // window's), else the window's.
    windowSceneSize(&info.sceneWidth, &info.sceneHeight);
    if (surface_.inTarget()) {
        info.sceneWidth = surface_.width();
        info.sceneHeight = surface_.height();
    }
}

TextString GraphicsApp::collectErrors()
{
    if (!window_)
        return TextString();
    return collectGLErrors(gl_);
}

void GraphicsApp::drawText(const char* text, float x, float y, float charWidth, float charHeight)
{
    if (window_)
        drawTextQuads(gl_, text, x, y, charWidth, charHeight);
}

void GraphicsApp::loadCameraMatrices()
{
    gl_.glMatrixMode(GL_PROJECTION);
    gl_.glLoadMatrixf(projection.m);
    modelView = Matrix4::rotation(-angles.x, -angles.y, -angles.z);
    modelView.postTranslate(-position);
    gl_.glMatrixMode(GL_MODELVIEW);
    gl_.glLoadMatrixf(modelView.m);
}

void GraphicsApp::takeScreenshot() { screenshotRequested_ = true; }

namespace {

double wallSeconds()
{
    return static_cast<double>(platform::performanceCounter()) / static_cast<double>(platform::performanceFrequency());
}

}  // namespace

void GraphicsApp::finishFrame()
{
    AppFramework::finishFrame();
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        saveScreenshot();
    }
    // After the picture is read: the note is never in the screenshot it tells of.
    screenshotNote_.draw(*this, wallSeconds());
}

void GraphicsApp::saveScreenshot()
{
    const std::string folder = platform::desktopFolder();
    const std::string path = findFreeScreenshotName(folder);
    std::string line;
    errno = 0;
    if (path.empty()) {
        line = "No screenshot saved: ScreenShot00.png to ScreenShot99.png exist in " + folder;
        std::fprintf(stderr, "fogdemo: %s\n", line.c_str());
    } else if (!capture(path.c_str(), false)) {
        const char* reason = errno ? std::strerror(errno) : "the image could not be written";
        std::fprintf(stderr, "fogdemo: cannot save the screenshot %s: %s\n", path.c_str(), reason);
        line = "No screenshot saved as " + path + ": " + reason;
    } else {
        line = "Screenshot saved as " + path;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    screenshotNote_.show(line, wallSeconds());
    MainFrame* frame = dynamic_cast<MainFrame*>(m_pMainWnd);
    if (ConsoleWindow* console = frame ? frame->console() : nullptr)
        console->appendLine(line.c_str());
}

void GraphicsApp::windowSceneSize(int* width, int* height) const
{
    *width = viewportWidth_;
    *height = viewportHeight_;
    if ((*width <= 0 || *height <= 0) && window_) {
        window_->clientSize(width, height);
        *height -= window_->menuBarHeight();
    }
}

void GraphicsApp::bindWindowForReading(int* width, int* height)
{
    if (hasSceneTargets(gl_))
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    windowSceneSize(width, height);
}

void GraphicsApp::bindSceneForReading(int* width, int* height)
{
    if (surface_.inTarget())
        surface_.bindTargetForReading(width, height);
    else
        bindWindowForReading(width, height);
}

bool GraphicsApp::capture(const char* path, bool sceneOnly)
{
    if (!window_ || !path)
        return false;
    int width = 0, height = 0;
    if (sceneOnly)
        bindSceneForReading(&width, &height);
    else
        bindWindowForReading(&width, &height);
    return saveFramebufferImage(gl_, width, height, path);
}

bool GraphicsApp::captureFrame(const char* path) { return capture(path, true); }

// --- the scene's surface ---

void GraphicsApp::beginFrame()
{
    AppFramework::beginFrame();
    // The first frame of a new context says nothing of the frames after it.
    const double ms = newContext_ ? 0.0 : frameStats.lastFrameMs();
    newContext_ = false;
    if (!device_)
        return;
    int width = 0, height = 0;
    windowSceneSize(&width, &height);
    if (surface_.beginFrame(width, height, ms) || surfaceFailed_ || !surface_.exactSize())
        return;
    surfaceFailed_ = true;
    std::fprintf(stderr, "fogdemo: cannot make a framebuffer object of %dx%d for the scene (out of memory?)\n",
                 surface_.fullWidth(), surface_.fullHeight());
    raiseExitStatus(1);
    if (m_pMainWnd)
        m_pMainWnd->postClose();
}

void GraphicsApp::sceneFinished()
{
    AppFramework::sceneFinished();
    surface_.sceneFinished();
}

bool GraphicsApp::overlayGoesWithScene()
{
    // Captures with --with-overlay read the framebuffer object: the overlay is drawn into it.
    return options.withOverlay && surface_.exactSize() && surface_.inTarget();
}

// Exports, timed screenshots and the self-check are drawn at the whole size whatever the
// target: their scale controller gets none.
void GraphicsApp::setTargetFps(int fps) { surface_.setTargetFps(options.fixedSceneScale() ? 0 : fps); }

void GraphicsApp::presentScene()
{
    int width = 0, height = 0;
    windowSceneSize(&width, &height);
    surface_.present(width, height);
}

int GraphicsApp::sceneSamples() const
{
    const int samples = surface_.targetSamples();
    return samples >= 0 ? samples : contextInfo_.samples;
}
