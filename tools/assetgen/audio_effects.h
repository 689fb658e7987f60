// Effects of the soundtrack's mix: a stereo reverb (parallel damped combs into series
// all-passes, the classic Schroeder–Moorer design) and a tempo-synced ping-pong delay.
// Both process whole buffers in place.
#pragma once

#include <vector>

void applyReverb(std::vector<float>& left, std::vector<float>& right, double roomSize, double damping);
void applyPingPongDelay(std::vector<float>& left, std::vector<float>& right, double seconds, double feedback,
                        double tone);
