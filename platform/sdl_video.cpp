// SDL video start-up shared by the windows, contexts, display modes and message boxes.
#include "platform/sdl_video.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace platform {

bool ensureVideo()
{
    static int state = 0;  // 0 unknown, 1 running, −1 failed
    if (state == 0) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // SIGINT and SIGTERM are the program's own (platform/stop_signals.h), not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            state = 1;
            // Off-screen, SDL would unload EGL (and Mesa's driver with it) with the last
            // window: load it once for the process instead, so that a later window finds the
            // driver ready and its process-long state stays reachable until exit.
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver && !std::strcmp(driver, "offscreen"))
                SDL_GL_LoadLibrary(nullptr);
        } else {
            std::fprintf(stderr,
                         "fogdemo: cannot open the display (%s); check DISPLAY or SDL_VIDEODRIVER, or run a batch "
                         "mode with --offscreen\n",
                         SDL_GetError());
            state = -1;
        }
    }
    return state == 1;
}

bool displayAvailable() { return ensureVideo(); }

}  // namespace platform
