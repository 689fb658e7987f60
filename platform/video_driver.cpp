// Choosing the video driver from the environment, and handing it to SDL as a hint before its
// video subsystem starts.
#include "platform/video_driver.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool isSet(const char* value) { return value && *value; }

// Drivers that draw where no one sees it.
bool isUnseenDriver(const char* driver) { return !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"); }

}  // namespace

VideoChoice chooseVideoDriver(bool batch, bool offscreenRequested, const VideoEnvironment& e)
{
    if (offscreenRequested)
        return VideoChoice::Offscreen;
    if (isSet(e.sdlVideoDriver)) {
        // The user named SDL's driver: it is used as named (a wrong name fails to open).
        if (!isUnseenDriver(e.sdlVideoDriver))
            return VideoChoice::Desktop;
        if (!batch)
            return VideoChoice::NoDisplay;
        return !std::strcmp(e.sdlVideoDriver, "offscreen") ? VideoChoice::Offscreen : VideoChoice::Desktop;
    }
    if (isSet(e.display) || isSet(e.waylandDisplay))
        return VideoChoice::Desktop;
    return batch ? VideoChoice::OffscreenByItself : VideoChoice::NoDisplay;
}

bool selectVideoDriver(bool batch, bool offscreenRequested, bool* offscreen)
{
    VideoEnvironment e;
    e.display = std::getenv("DISPLAY");
    e.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    e.sdlVideoDriver = std::getenv("SDL_VIDEODRIVER");
    const VideoChoice choice = chooseVideoDriver(batch, offscreenRequested, e);
    *offscreen = choice == VideoChoice::Offscreen || choice == VideoChoice::OffscreenByItself;
    switch (choice) {
    case VideoChoice::Desktop: break;
    case VideoChoice::OffscreenByItself:
        std::fprintf(stderr, "fogdemo: no display (DISPLAY and WAYLAND_DISPLAY are unset): drawing off-screen\n");
        [[fallthrough]];
    case VideoChoice::Offscreen: SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); break;
    case VideoChoice::NoDisplay:
        std::fprintf(stderr,
                     "fogdemo: no display to show the demo on (%s); start it in a desktop session, or use a "
                     "batch mode such as --benchmark with --offscreen\n",
                     isSet(e.sdlVideoDriver) ? "SDL_VIDEODRIVER names a driver without a screen"
                                             : "DISPLAY and WAYLAND_DISPLAY are unset");
        return false;
    }
    return true;
}

}  // namespace platform
