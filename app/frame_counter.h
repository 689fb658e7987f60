// FrameCounter: the frame-rate counter of the overlay. It keeps the instantaneous rates of
// the last 15 frames in a ring and shows their median, so single slow frames do not make it
// jump. Plain arithmetic; no allocation.
#pragma once

class FrameCounter {
public:
    static const int SAMPLES = 15;

    // Adds the rate of a frame that took frameTime seconds (a frame of no measurable
    // length adds a rate of 0).
    void addFrame(float frameTime);
    // The median of the 15 samples; 0 while fewer than eight frames have been counted.
    float median() const;
    // The median rounded to the nearest whole number, as shown.
    int shownValue() const;
    // The shown value as text ("%d").
    void format(char* text, int size) const;

    const float* samples() const { return samples_; }
    int nextIndex() const { return index_; }

private:
    float samples_[SAMPLES] = {};
    int index_ = 0;
};
