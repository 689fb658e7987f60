// Display modes of display 0 through SDL (see display_modes.h). Relies on sdl_video.h to
// start the video subsystem.
#include "platform/display_modes.h"

#include "platform/sdl_video.h"

#include <SDL.h>

namespace platform {

namespace {

struct Selection {
    bool active = false;
    int index = -1;
    SDL_DisplayMode mode{};
};

Selection& selection()
{
    static Selection chosen;
    return chosen;
}

void describe(const SDL_DisplayMode& sdl, DisplayModeInfo* mode)
{
    mode->width = sdl.w;
    mode->height = sdl.h;
    // SDL_BITSPERPIXEL says 24 for the 32-bit XRGB formats every desktop uses; the bytes
    // the mode takes per pixel are what a colour-depth request means.
    mode->bitsPerPixel = static_cast<int>(SDL_BYTESPERPIXEL(sdl.format)) * 8;
    mode->refreshRate = sdl.refresh_rate;
}

}  // namespace

int displayModeCount()
{
    if (!ensureVideo())
        return 0;
    const int count = SDL_GetNumDisplayModes(0);
    return count > 0 ? count : 0;
}

bool getDisplayMode(int index, DisplayModeInfo* mode)
{
    if (index < 0 || !ensureVideo())
        return false;
    SDL_DisplayMode sdl;
    if (SDL_GetDisplayMode(0, index, &sdl) != 0)
        return false;
    describe(sdl, mode);
    return true;
}

bool selectFullscreenMode(int index)
{
    if (index < 0 || !ensureVideo())
        return false;
    SDL_DisplayMode sdl;
    if (SDL_GetDisplayMode(0, index, &sdl) != 0)
        return false;
    Selection& chosen = selection();
    chosen.active = true;
    chosen.index = index;
    chosen.mode = sdl;
    return true;
}

bool selectedFullscreenMode(DisplayModeInfo* mode, int* index)
{
    const Selection& chosen = selection();
    if (!chosen.active)
        return false;
    if (mode)
        describe(chosen.mode, mode);
    if (index)
        *index = chosen.index;
    return true;
}

bool restoreDesktopMode()
{
    selection() = Selection();
    return true;
}

bool applySelectedFullscreenMode(SDL_Window* window)
{
    const Selection& chosen = selection();
    if (!window || !chosen.active)
        return false;
    return SDL_SetWindowDisplayMode(window, &chosen.mode) == 0;
}

}  // namespace platform
