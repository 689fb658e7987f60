// ScreenshotNote: the short line the Screenshot key leaves on screen for two seconds, saying
// where the picture went (or why it did not), drawn with the frame counter's text in the
// bottom left corner. It is drawn after the screenshot is read, so no capture holds it.
// Wall-clock seconds: a paused show or a slow frame does not keep it longer.
#pragma once

#include <cstdint>
#include <string>

class AppFramework;

class ScreenshotNote {
public:
    static constexpr double SHOWN_SECONDS = 2.0;
    // The most characters drawn; a longer text keeps its end (the file name), after "...".
    static const int MAX_CHARACTERS = 60;

    // Shows text from the wall-clock time now (seconds) on.
    void show(const std::string& text, double now);
    // The text to draw at now; empty once its time is over.
    const std::string& textAt(double now) const;
    // Draws it with the application's font, if it is still due and a font is loaded.
    void draw(AppFramework& app, double now) const;

private:
    std::string text_;
    double shownAt_ = 0;
};
