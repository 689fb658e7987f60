// The video driver of a run: the desktop's display when there is one, SDL's offscreen driver
// for batch runs that ask for it or have no display, and a refusal for an interactive run
// that nobody could see.
#include <gtest/gtest.h>

#include "platform/video_driver.h"

using platform::VideoChoice;

TEST(VideoDriver, EachRunGoesWhereItCanBeSeenOrDrawsOffscreen)
{
    struct Case {
        const char* what;
        bool batch, offscreen;
        const char *display, *wayland, *driver;
        VideoChoice expected;
    } cases[] = {
        {"interactive on X11", false, false, ":0", nullptr, nullptr, VideoChoice::Desktop},
        {"interactive on Wayland", false, false, nullptr, "wayland-0", nullptr, VideoChoice::Desktop},
        {"interactive, no display", false, false, nullptr, nullptr, nullptr, VideoChoice::NoDisplay},
        {"interactive, empty DISPLAY", false, false, "", "", nullptr, VideoChoice::NoDisplay},
        {"interactive on SDL's offscreen driver", false, false, ":0", nullptr, "offscreen", VideoChoice::NoDisplay},
        {"interactive on SDL's dummy driver", false, false, nullptr, nullptr, "dummy", VideoChoice::NoDisplay},
        {"batch on X11", true, false, ":0", nullptr, nullptr, VideoChoice::Desktop},
        {"batch, no display", true, false, nullptr, nullptr, nullptr, VideoChoice::OffscreenByItself},
        {"batch asking for offscreen on X11", true, true, ":0", nullptr, nullptr, VideoChoice::Offscreen},
        {"batch with SDL_VIDEODRIVER=offscreen", true, false, nullptr, nullptr, "offscreen", VideoChoice::Offscreen},
        // A driver the user named is used as named: a wrong one then fails to open.
        {"batch with SDL_VIDEODRIVER=x11", true, false, nullptr, nullptr, "x11", VideoChoice::Desktop},
        {"batch with a driver that does not exist", true, false, ":0", nullptr, "nosuchdriver", VideoChoice::Desktop},
        {"batch with SDL's dummy driver", true, false, nullptr, nullptr, "dummy", VideoChoice::Desktop},
    };
    for (const Case& c : cases) {
        platform::VideoEnvironment e;
        e.display = c.display;
        e.waylandDisplay = c.wayland;
        e.sdlVideoDriver = c.driver;
        EXPECT_EQ(platform::chooseVideoDriver(c.batch, c.offscreen, e), c.expected) << c.what;
    }
}
