// The frame-rate counter and the debug overlay (see debug_overlay.h), drawn with the text
// render state of opengl/text_drawing.h, and the platform's last-error services.
#include "app/debug_overlay.h"

#include <cerrno>
#include <cstdio>

#include "app/app_framework.h"
#include "opengl/text_drawing.h"
#include "platform/system.h"

void appendSystemError(TextString& errors, const std::string& systemText)
{
    if (systemText.empty())
        return;
    if (!errors.isEmpty())
        errors.append(",");
    errors.append(systemText.c_str());
}

namespace {

// "Try again" codes are left behind by every poll of a non-blocking connection (the event
// pump reads the display's socket each frame): they report no failure, and showing them
// would put a false error on screen in every frame.
bool reportsAFailure(int code) { return code != 0 && code != EAGAIN && code != EWOULDBLOCK && code != EINTR; }

}  // namespace

void DebugOverlay::draw(AppFramework& app)
{
    if (app.fontTexture == -1 || (!app.showFps && !app.showDebugInfo))
        return;
    // One text state for the counter and the overlay: drawing text leaves it as it is.
    if (app.renderer)
        applyTextState(*app.renderer, app.fontTexture);
    if (app.showFps) {
        counter.addFrame(app.frameTime);
        char text[16];
        counter.format(text, sizeof text);
        app.drawText(text, 0.02f, 0.02f, 0.035f, 0.05f);
    }
    if (app.showDebugInfo) {
        if (!app.debugText.isEmpty()) {
            line_.assign("Debug:\n");
            line_.append(app.debugText);
            app.drawText(line_.c_str(), 0.02f, 0.3f, 0.025f, 0.04f);
        }
        TextString errors = app.collectErrors();
        describeRun(app, errors);
        const int code = platform::lastErrorCode();
        if (code != 0) {
            if (reportsAFailure(code))
                appendSystemError(errors, platform::lastErrorText(code));
            platform::clearLastError();  // reset even when the system has no text for it
        }
        if (!errors.isEmpty()) {
            line_.assign("Errors:\n");
            line_.append(errors);
            app.drawText(line_.c_str(), 0.02f, 0.6f, 0.025f, 0.04f);
        }
        app.drawText(info_.c_str(), 0.02f, INFO_Y, INFO_CHAR_WIDTH, INFO_CHAR_HEIGHT);
    }
}

void DebugOverlay::describeRun(AppFramework& app, const TextString& glErrors)
{
    if (!glErrors.isEmpty()) {
        ++glErrorFrames_;
        lastGlErrors_.assign(glErrors.c_str());
    }
    DebugInfo d;
    d.showTime = app.time;
    app.describeForOverlay(d);
    char line[256];
    std::snprintf(line, sizeof line, "Renderer: %s\nDraw path: %s, fog distance: %s\nScene: %dx%d, show %.2f s%s, %s\n",
                  d.renderer, d.drawPath, d.fogDistance, d.sceneWidth, d.sceneHeight, d.showTime,
                  app.paused ? " (paused)" : "", d.phase);
    info_.assign(line);
    app.frameStats.describe(app.frameStats.lastSecond(), info_, 2);
    info_.replaceAll("\r\n", "\n");  // the console's line ends; the text is drawn with line feeds alone
    if (glErrorFrames_ == 0)
        std::snprintf(line, sizeof line, "\nGL errors: none");
    else
        std::snprintf(line, sizeof line, "\nGL errors: %.120s (in %ld frame%s)", lastGlErrors_.c_str(), glErrorFrames_,
                      glErrorFrames_ == 1 ? "" : "s");
    info_.append(line);
}
