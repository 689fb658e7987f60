// The video driver of this run, chosen before SDL's video starts: the desktop's (X11 or
// Wayland), or SDL's offscreen driver (EGL, no window system) for batch runs that ask for it
// or that find no display. An interactive run never starts where nobody could see it.
#pragma once

namespace platform {

enum class VideoChoice {
    Desktop,            // the display of the session (or the driver SDL_VIDEODRIVER names)
    Offscreen,          // asked for (--offscreen, or SDL_VIDEODRIVER=offscreen)
    OffscreenByItself,  // a batch run with neither DISPLAY nor WAYLAND_DISPLAY
    NoDisplay,          // an interactive run with nothing to show it on
};

// The variables the choice depends on (null or empty = unset).
struct VideoEnvironment {
    const char* display = nullptr;         // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* sdlVideoDriver = nullptr;  // SDL_VIDEODRIVER
};

VideoChoice chooseVideoDriver(bool batch, bool offscreenRequested, const VideoEnvironment& environment);

// Makes the choice for this process from its environment and applies it. False, with one line
// on standard error, when an interactive run has no display; offscreen tells whether the run
// draws off-screen (a run that chose it by itself says so once on standard error).
bool selectVideoDriver(bool batch, bool offscreenRequested, bool* offscreen);

}  // namespace platform
