// The screenshot's note on screen (see screenshot_note.h): the text state of the overlay,
// small letters at the bottom of the scene.
#include "app/screenshot_note.h"

#include "app/app_framework.h"
#include "opengl/text_drawing.h"

namespace {

const std::string NOTHING;

}  // namespace

void ScreenshotNote::show(const std::string& text, double now)
{
    text_ = text.size() <= static_cast<size_t>(MAX_CHARACTERS)
                ? text
                : "..." + text.substr(text.size() - static_cast<size_t>(MAX_CHARACTERS - 3));
    shownAt_ = now;
}

const std::string& ScreenshotNote::textAt(double now) const
{
    return now >= shownAt_ && now - shownAt_ < SHOWN_SECONDS ? text_ : NOTHING;
}

void ScreenshotNote::draw(AppFramework& app, double now) const
{
    const std::string& text = textAt(now);
    if (text.empty() || app.fontTexture == -1 || !app.renderer)
        return;
    applyTextState(*app.renderer, app.fontTexture);
    app.drawText(text.c_str(), 0.02f, 0.93f, 0.015f, 0.035f);
}
