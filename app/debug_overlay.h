// DebugOverlay: the text drawn over the finished scene before the swap — the frame-rate
// counter in the top left corner and, with debug information on, the application's debug
// text, the report of pending errors (rendering-API errors, then the last system error) and
// below them what the run is: renderer, draw path, fog distance source, scene size, show time
// and phase, the last second's frame times and stages (as the console's "stats" gives them)
// and the GL errors seen. Draws with the application's font through its drawText, after
// stating the text render state on the renderer. Errors are shown here only; nothing is
// logged.
#pragma once

#include <string>

#include "app/frame_counter.h"
#include "framework/text_string.h"

class AppFramework;

// The error line: the rendering-API errors, then "," and the system's error text when both
// exist, or whichever exists.
void appendSystemError(TextString& errors, const std::string& systemText);

// What the application says of itself in the overlay; each layer fills what it knows.
struct DebugInfo {
    const char* renderer = "none";  // GL_RENDERER
    const char* drawPath = "-";     // how the scene reaches GL
    const char* fogDistance = "-";  // where the fog's distances come from
    int sceneWidth = 0, sceneHeight = 0;
    double showTime = 0;  // seconds on the timeline
    const char* phase = "";
};

class DebugOverlay {
public:
    // Where the run's description starts: below the debug text and the error report.
    static constexpr float INFO_Y = 0.68f;
    static constexpr float INFO_CHAR_WIDTH = 0.0125f;
    static constexpr float INFO_CHAR_HEIGHT = 0.024f;  // 13 lines fit below INFO_Y

    // Both steps of one frame, each skipped when its flag is off or no font is loaded.
    void draw(AppFramework& app);

    FrameCounter counter;  // lives for the whole run, across window re-creations

private:
    void describeRun(AppFramework& app, const TextString& glErrors);
    TextString line_;  // reused every frame
    TextString info_;
    TextString lastGlErrors_;  // the last frame's that had any
    long glErrorFrames_ = 0;   // frames with GL errors since the run started
};
