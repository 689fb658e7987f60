// ResolutionController: the scale at which the scene is drawn for a target frame rate, chosen
// frame by frame from the times of the last frames. On a software rasteriser a frame's cost
// follows its pixel count, so frames over the budget are answered by the scale that would
// have fitted them; a scale is raised one step only when a whole run of frames (all but its
// slowest few, which a busy machine gives any run) would still have fitted the budget with
// room to spare at the next step. Between the two lies a band in
// which the scale stays: it does not change every frame, and a single slow frame (a driver
// program compiled for a new state) changes nothing. Pure arithmetic, no clock of its own.
#pragma once

class ResolutionController {
public:
    // The scale on each axis, from MIN_SCALE to 1 in steps of SCALE_STEP.
    static constexpr float MIN_SCALE = 0.5f;
    static constexpr float SCALE_STEP = 0.05f;
    static constexpr int LEVELS = 11;  // 0.5, 0.55, … 1.0

    // 0 turns the control off: the scale is 1 from now on. A new rate starts from scale 1.
    void setTargetFps(int fps);
    int targetFps() const { return targetFps_; }
    float scale() const { return MIN_SCALE + SCALE_STEP * static_cast<float>(level_); }

    // The frame just drawn at scale() took ms milliseconds from start to start; returns the
    // scale for the next frame.
    float frameDrawn(double ms);

    // Frames not judged after a start or a change: they may carry the cost of the change
    // itself (new buffers, new driver programs).
    static constexpr int SETTLING_FRAMES = 2;
    // A fall: at least FALL_VOTES of the last FALL_FRAMES judged frames over the budget.
    static constexpr int FALL_FRAMES = 3;
    static constexpr int FALL_VOTES = 2;
    // A rise: RISE_FRAMES judged frames at this scale of which the RISE_RANK-th quickest,
    // grown by the next step's pixel count, stays under RISE_ROOM of the budget.
    static constexpr int RISE_FRAMES = 15;
    static constexpr int RISE_RANK = 12;  // the 80th percentile
    static constexpr double RISE_ROOM = 0.9;
    // After a fall the frames aim at this share of the budget.
    static constexpr double FALL_AIM = 0.8;

private:
    void changeLevel(int level);
    double budgetMs() const { return 1000.0 / targetFps_; }

    int targetFps_ = 0;
    int level_ = LEVELS - 1;
    int settling_ = SETTLING_FRAMES;
    // The judged frames since the last change, newest last, at most RISE_FRAMES.
    double recent_[RISE_FRAMES] = {};
    int recentCount_ = 0;
};
