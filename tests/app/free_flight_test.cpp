// Keys and free flight of the application object: the pressed-key table, the global keys
// (counter, screenshot, camera-path toggle) on every press and repeat, releasing all keys,
// and one step of flight along the previous frame's view axes at a speed independent of the
// frame rate, with the diagonal no faster than a straight line.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app_framework.h"
#include "platform/virtual_keys.h"

namespace {

class FlightApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
    void takeScreenshot() override { ++screenshots; }
    void onKey(int virtualKey, bool pressed) override
    {
        if (!pressed)
            ++releases;
        AppFramework::onKey(virtualKey, pressed);
    }
    int screenshots = 0;
    int releases = 0;
};

class FreeFlight : public ::testing::Test {
protected:
    FlightApp app;
    FreeFlight()
    {
        app.keyBindings.setDefaults();
        app.frameTime = 0.5f;
        // A view turned a quarter round the y axis: right = (0, 0, −1), up = (0, 1, 0),
        // forward = (1, 0, 0) in world coordinates (rows 0, 1, 2 of the matrix).
        app.modelView = Matrix4::identity();
        float* m = app.modelView.m;
        m[0] = 0, m[4] = 0, m[8] = -1;
        m[1] = 0, m[5] = 1, m[9] = 0;
        m[2] = 1, m[6] = 0, m[10] = 0;
    }
    void hold(int key) { app.onKey(key, true); }
};

}  // namespace

TEST_F(FreeFlight, StepsAlongTheViewAxesAtTheSameSpeedStraightOrDiagonal)
{
    const struct {
        const char* what;
        std::initializer_list<int> keys;
        Vector3 direction;  // in world coordinates, before normalising
    } cases[] = {
        {"no key", {}, Vector3(0, 0, 0)},
        {"forwards", {platform::VK_UP}, Vector3(1, 0, 0)},
        {"backwards", {platform::VK_DOWN}, Vector3(-1, 0, 0)},
        {"right", {platform::VK_RIGHT}, Vector3(0, 0, -1)},
        {"left and right cancel", {platform::VK_LEFT, platform::VK_RIGHT}, Vector3(0, 0, 0)},
        {"up is Ctrl", {platform::VK_CONTROL}, Vector3(0, 1, 0)},
        {"down is Shift", {platform::VK_SHIFT}, Vector3(0, -1, 0)},
        {"forwards and right", {platform::VK_UP, platform::VK_RIGHT}, Vector3(1, 0, -1)},
        {"forwards, right and up", {platform::VK_UP, platform::VK_RIGHT, platform::VK_CONTROL}, Vector3(1, 1, -1)},
    };
    for (const auto& c : cases) {
        for (uint8_t& k : app.keyState)
            k = 0;
        for (int key : c.keys)
            hold(key);
        app.position = Vector3(10, 20, 30);
        app.updateCamera();
        // 0.5 s at 1024 units per second along the fast-normalised direction (the one Newton
        // step of the fast inverse square root is within 0.2 % of unit length).
        const float n = c.direction.squaredLength() > 0 ? FastInverseSqrt(c.direction.squaredLength()) : 0.0f;
        const Vector3 moved = c.direction * (512.0f * n);
        const Vector3 d = app.position - Vector3(10, 20, 30);
        EXPECT_NEAR(d.x, moved.x, 1e-3f) << c.what;
        EXPECT_NEAR(d.y, moved.y, 1e-3f) << c.what;
        EXPECT_NEAR(d.z, moved.z, 1e-3f) << c.what;
        EXPECT_NEAR(std::sqrt(d.squaredLength()), c.direction.squaredLength() > 0 ? 512.0f : 0.0f, 1.1f) << c.what;
    }
}

TEST_F(FreeFlight, HoldingResetKeepsTheCameraAtTheOriginBarTheMotionOfTheFrame)
{
    app.position = Vector3(100, 200, 300);
    app.angles = Vector3(0.5f, 1, 0.25f);
    hold(platform::VK_RETURN);
    hold(platform::VK_UP);
    app.updateCamera();
    EXPECT_NEAR(app.position.x, 512, 1.0f);
    EXPECT_EQ(app.position.y, 0.0f);
    EXPECT_EQ(app.position.z, 0.0f);
    EXPECT_EQ(app.angles.y, 0.0f);
}

TEST_F(FreeFlight, GlobalKeysActOnEveryPressAndRepeatOnly)
{
    EXPECT_TRUE(app.showFps);
    hold(platform::VK_SPACE);
    hold(platform::VK_SPACE);  // an auto-repeat toggles again
    app.onKey(platform::VK_SPACE, false);
    EXPECT_TRUE(app.showFps);
    hold(platform::VK_SPACE);
    EXPECT_FALSE(app.showFps);

    hold(platform::VK_F9);
    hold(platform::VK_F9);
    app.onKey(platform::VK_F9, false);
    EXPECT_EQ(app.screenshots, 2);

    EXPECT_FALSE(app.freeFlight);
    hold('F');
    EXPECT_TRUE(app.freeFlight);
    hold('F');
    EXPECT_FALSE(app.freeFlight);

    // The table is indexed by the code's low eight bits.
    app.onKey(0x141, true);
    EXPECT_EQ(app.keyState[0x41], 1);
}

TEST_F(FreeFlight, ReleasingAllKeysSendsOneReleasePerHeldKey)
{
    hold(platform::VK_LEFT);
    hold(platform::VK_SHIFT);
    hold('W');
    app.releases = 0;
    app.releaseAllKeys();
    EXPECT_EQ(app.releases, 3);
    for (uint8_t k : app.keyState)
        EXPECT_EQ(k, 0);
    app.position = Vector3(1, 2, 3);
    app.updateCamera();
    EXPECT_EQ(app.position.x, 1.0f);  // nothing moves any more
}
