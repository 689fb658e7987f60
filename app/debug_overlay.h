// DebugOverlay: the text drawn over the finished scene before the swap — the frame-rate
// counter in the top left corner and, with debug information on, the application's debug
// text and the report of pending errors (rendering-API errors, then the last system error).
// Draws with the application's font through its drawText, after stating the text render
// state on the renderer. Errors are shown here only; nothing is logged.
#pragma once

#include <string>

#include "app/frame_counter.h"
#include "framework/text_string.h"

class AppFramework;

// The error line: the rendering-API errors, then "," and the system's error text when both
// exist, or whichever exists.
void appendSystemError(TextString& errors, const std::string& systemText);

class DebugOverlay {
public:
    // Both steps of one frame, each skipped when its flag is off or no font is loaded.
    void draw(AppFramework& app);

    FrameCounter counter;  // lives for the whole run, across window re-creations

private:
    TextString line_;  // reused every frame
};
