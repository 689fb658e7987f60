// The platform's display modes on SDL's dummy video driver, which offers one 1024 × 768
// mode in a 32-bit XRGB format that SDL itself counts as 24 bits per pixel.
#include "app/display_mode_list.h"
#include "platform/display_modes.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Googletest runs SetUp before the first test, so the driver is chosen before a test makes SDL
// open its video system.
class DummyDisplay : public ::testing::Environment {
public:
    // The final 1 replaces a driver already set in the environment.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};
// Registered during static initialisation, before main runs the tests; googletest owns the object
// and deletes it.
const ::testing::Environment* const dummyDisplay = ::testing::AddGlobalTestEnvironment(new DummyDisplay);

}  // namespace

TEST(PlatformDisplayModes, CountsBytesPerPixelSoDesktopModesSurviveTheFilter)
{
    ASSERT_GT(platform::displayModeCount(), 0);
    platform::DisplayModeInfo info;
    ASSERT_TRUE(platform::getDisplayMode(0, &info));
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 768);
    // Four bytes per pixel make 32; a value of 24 would fail the filter's minimum below and leave
    // the list empty.
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_FALSE(platform::getDisplayMode(-1, &info));
    EXPECT_FALSE(platform::getDisplayMode(platform::displayModeCount(), &info));

    DisplayModeList list;
    list.filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    list.keepNearestRefresh(85);
    EXPECT_EQ(list.modes.count, 1);
}

TEST(PlatformDisplayModes, SetModeRecordsTheChoiceUntilRestore)
{
    // The selection outlives a single list, so it is reset here to keep the test independent of
    // what ran before.
    platform::restoreDesktopMode();
    platform::DisplayModeInfo info;
    int index = -1;
    EXPECT_FALSE(platform::selectedFullscreenMode(&info, &index));

    DisplayModeList list;
    ASSERT_TRUE(list.setMode(1000, 700, 32, 85));
    ASSERT_TRUE(platform::selectedFullscreenMode(&info, &index));
    // The sole mode is the nearest to any request, so 1000 × 700 selects index 0.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(info.width, 1024);

    EXPECT_TRUE(list.restore());
    EXPECT_FALSE(platform::selectedFullscreenMode(&info, &index));
    EXPECT_TRUE(list.restore());  // already on the desktop mode
    EXPECT_FALSE(platform::selectFullscreenMode(platform::displayModeCount()));
    EXPECT_FALSE(platform::selectedFullscreenMode(nullptr, nullptr));
}
