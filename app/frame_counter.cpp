// The frame-rate counter (see frame_counter.h). The median is the true middle of the 15
// samples, found by sorting a copy on the stack; equal samples count as often as they occur,
// so a steady frame rate (every frame under vsync or a fixed step) shows that rate.
#include "app/frame_counter.h"

#include <climits>
#include <cstdio>

void FrameCounter::addFrame(float frameTime)
{
    samples_[index_] = frameTime > 0 ? 1.0f / frameTime : 0.0f;
    if (++index_ >= SAMPLES)
        index_ = 0;
}

float FrameCounter::median() const
{
    float sorted[SAMPLES];
    for (int i = 0; i < SAMPLES; ++i) {
        const float s = samples_[i];
        int j = i;
        for (; j > 0 && sorted[j - 1] > s; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = s;
    }
    return sorted[SAMPLES / 2];
}

int FrameCounter::shownValue() const
{
    const float m = median() + 0.5f;
    if (!(m < static_cast<float>(INT_MAX)))
        return INT_MAX;  // a frame of a few nanoseconds must not overflow the conversion
    return static_cast<int>(m);
}

void FrameCounter::format(char* text, int size) const
{
    std::snprintf(text, static_cast<size_t>(size), "%d", shownValue());
}
