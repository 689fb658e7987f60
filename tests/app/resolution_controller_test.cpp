// The scale controller fed with frame times as a fill-bound renderer gives them (a frame's
// cost grows with the pixel count, scale squared): it falls within a few frames under a load
// over the budget, settles where the frames fit, rises step by step once the load lifts, and
// stays put for frames near the budget and for a single slow frame.
#include "app/resolution_controller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A renderer whose frame costs fixedMs plus fillMs at the whole size, times the pixel count.
struct FillBound {
    double fixedMs;
    double fillMs;
    double frame(float scale) const { return fixedMs + fillMs * scale * scale; }
};

// Runs frames of the renderer through the controller; the scale after them.
float run(ResolutionController& c, const FillBound& load, int frames, int* changes = nullptr)
{
    float scale = c.scale();
    for (int i = 0; i < frames; ++i) {
        const float next = c.frameDrawn(load.frame(scale));
        if (changes && next != scale)
            ++*changes;
        scale = next;
    }
    return scale;
}

constexpr double BUDGET_60 = 1000.0 / 60;

}  // namespace

TEST(ResolutionController, OffTheScaleIsOneWhateverTheFrames)
{
    ResolutionController c;
    EXPECT_EQ(c.frameDrawn(500), 1.0f);
    c.setTargetFps(60);
    run(c, {2, 60}, 50);
    EXPECT_LT(c.scale(), 1.0f);
    c.setTargetFps(0);
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.frameDrawn(500), 1.0f);
}

TEST(ResolutionController, UnderASlowLoadItFallsWithinAFewFramesToWhereTheFramesFit)
{
    ResolutionController c;
    c.setTargetFps(60);
    const FillBound heavy = {2, 30};  // 32 ms at the whole size
    int changes = 0;
    const float scale = run(c, heavy, 10, &changes);
    EXPECT_LT(scale, 0.8f);
    EXPECT_LE(heavy.frame(scale), BUDGET_60);
    EXPECT_LE(changes, 2) << "it should jump to the scale that fits, not walk there";
    // The scale of a load no scale can fit is the lowest.
    EXPECT_EQ(run(c, {20, 40}, 40), ResolutionController::MIN_SCALE);
}

TEST(ResolutionController, WhenTheLoadLiftsItRisesStepByStepToTheWholeSize)
{
    ResolutionController c;
    c.setTargetFps(60);
    run(c, {2, 60}, 30);
    ASSERT_EQ(c.scale(), ResolutionController::MIN_SCALE);
    float previous = c.scale();
    int frames = 0;
    for (; frames < 1000 && c.scale() < 1.0f; ++frames) {
        const float next = c.frameDrawn(FillBound{1, 4}.frame(c.scale()));
        EXPECT_LE(next - previous, ResolutionController::SCALE_STEP + 1e-5f) << "a rise is one step";
        previous = next;
    }
    EXPECT_EQ(c.scale(), 1.0f);
    // Each step waits for a whole run of frames at its scale.
    EXPECT_GE(frames, (ResolutionController::LEVELS - 1) * ResolutionController::RISE_FRAMES);
}

TEST(ResolutionController, ItHoldsItsScaleForFramesNearTheBudgetAndForOneSlowFrame)
{
    ResolutionController c;
    c.setTargetFps(60);
    run(c, {2, 30}, 10);
    const float settled = c.scale();
    // Frames at 80 to 95 % of the budget: neither over it nor with room for the next step.
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        const double ms = BUDGET_60 * (0.80 + 0.15 * ((i * 7) % 10) / 10.0);
        if (c.frameDrawn(ms) != settled)
            ++changes;
    }
    EXPECT_EQ(changes, 0);
    // One frame far over the budget (a driver program compiled) among fitting ones.
    EXPECT_EQ(c.frameDrawn(BUDGET_60 * 0.85), settled);
    EXPECT_EQ(c.frameDrawn(200), settled);
    EXPECT_EQ(c.frameDrawn(BUDGET_60 * 0.85), settled);
    EXPECT_EQ(c.frameDrawn(BUDGET_60 * 0.85), settled);
}

TEST(ResolutionController, ANewRateStartsFromTheWholeSize)
{
    ResolutionController c;
    c.setTargetFps(60);
    run(c, {2, 60}, 30);
    c.setTargetFps(30);
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.targetFps(), 30);
}
