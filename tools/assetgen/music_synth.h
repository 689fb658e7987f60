// The soundtrack "Ember and Azure" by "Quorl Audio Lab": composed and synthesised in code,
// 120 beats per minute so that every bar is one two-second node of the camera path and
// the sections change with the timeline: a dark intro, drums with the fire at 20 s, the
// main theme, a quiet bridge in the white hall at 68 s, a swell into the flash at 80 s,
// the airy sky theme, a swell into the white at 107 s and a last chord under the credits.
#pragma once

#include <vector>

#include "tools/assetgen/synth_voices.h"

extern const char* const MUSIC_ARTIST;
extern const char* const MUSIC_TITLE;
constexpr double MUSIC_SECONDS = 113.5;

std::vector<Note> composeScore();

struct StereoTrack {
    std::vector<float> left, right;  // -1 … 1 at SAMPLE_RATE
};

// Renders the score through the instrument buses, the reverb and the delay, then (with
// master) brings the peak to just under full scale through a soft limiter.
StereoTrack renderMusic(const std::vector<Note>& score, bool master = true);
