// The full-screen display modes of display 0, from SDL. "Setting" a mode records the SDL
// mode that the next full-screen window takes (SDL attaches display modes to full-screen
// windows, frame_window.cpp applies it); restoring forgets it, and SDL gives the desktop its
// own mode back when a full-screen window leaves full screen or is destroyed.
#pragma once

struct SDL_Window;  // opaque outside platform/

namespace platform {

struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // bytes per pixel × 8: a 32-bit XRGB mode says 32, not SDL's 24
    int refreshRate = 0;   // Hz; 0 when the driver does not tell
};

// Number of modes of display 0; 0 when there is no display.
int displayModeCount();
// Mode number index of display 0; false past the end or without a display.
bool getDisplayMode(int index, DisplayModeInfo* mode);

// Records mode number index as the one the next full-screen window takes. False when the
// display no longer offers that mode.
bool selectFullscreenMode(int index);
// The recorded mode and its index; false when none is recorded.
bool selectedFullscreenMode(DisplayModeInfo* mode, int* index);
// Forgets the recorded mode. Always succeeds: the desktop keeps or regains its own mode.
bool restoreDesktopMode();

// Internal to platform/: gives a full-screen window the recorded mode.
bool applySelectedFullscreenMode(SDL_Window* window);

}  // namespace platform
