// The scale controller (see resolution_controller.h).
#include "app/resolution_controller.h"

#include <algorithm>
#include <cmath>

// Judges recent frame times and moves the scale by them. frameDrawn tries a fall before a rise,
// and both go through changeLevel, which empties the window so that times from different scales
// never mix. A new rate restarts at full scale.
void ResolutionController::setTargetFps(int fps)
{
    targetFps_ = fps > 0 ? fps : 0;
    changeLevel(LEVELS - 1);
}

void ResolutionController::changeLevel(int level)
{
    level_ = std::min(LEVELS - 1, std::max(0, level));
    settling_ = SETTLING_FRAMES;
    recentCount_ = 0;
}

float ResolutionController::frameDrawn(double ms)
{
    // Written as !(ms > 0) so that a NaN time is dropped too.
    if (targetFps_ == 0 || !(ms > 0))
        return scale();
    if (settling_ > 0) {
        --settling_;
        return scale();
    }
    if (recentCount_ == RISE_FRAMES) {
        std::copy(recent_ + 1, recent_ + RISE_FRAMES, recent_);
        --recentCount_;
    }
    recent_[recentCount_++] = ms;

    const double budget = budgetMs();
    const double current = scale();
    if (recentCount_ >= FALL_FRAMES) {
        const double* last = recent_ + recentCount_ - FALL_FRAMES;
        const int over = static_cast<int>(
            std::count_if(last, last + FALL_FRAMES, [budget](double t) { return t > budget; }));
        if (over >= FALL_VOTES && level_ > 0) {
            // The pixels that would have fitted the aim: the scale shrinks by the square root.
            double sorted[FALL_FRAMES];
            std::copy(last, last + FALL_FRAMES, sorted);
            std::sort(sorted, sorted + FALL_FRAMES);
            // At 60 fps and scale 1, a median of 33.3 ms gives sqrt(0.8 * 16.7 / 33.3) = 0.63:
            // level 2, scale 0.6.
            const double fitting = current * std::sqrt(FALL_AIM * budget / sorted[FALL_FRAMES / 2]);
            // A fitting scale under MIN_SCALE gives a negative level, which changeLevel clamps to
            // 0.
            const int level = static_cast<int>(std::floor((fitting - MIN_SCALE) / SCALE_STEP + 1e-6));
            changeLevel(std::min(level, level_ - 1));
            return scale();
        }
    }
    if (recentCount_ == RISE_FRAMES && level_ < LEVELS - 1) {
        double sorted[RISE_FRAMES];
        std::copy(recent_, recent_ + RISE_FRAMES, sorted);
        std::nth_element(sorted, sorted + RISE_RANK - 1, sorted + RISE_FRAMES);
        const double next = current + SCALE_STEP;
        // From 0.5 to 0.55 the pixels grow 1.21 times, so at 60 fps the ranked time must be under
        // 12.4 ms.
        if (sorted[RISE_RANK - 1] * (next * next) / (current * current) < RISE_ROOM * budget)
            changeLevel(level_ + 1);
    }
    return scale();
}
