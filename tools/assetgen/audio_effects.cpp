// Reverb and delay. The comb and all-pass lengths are the well-known tunings for 44.1 kHz
// with a small offset between the channels for width.
#include "tools/assetgen/audio_effects.h"

#include <cmath>

#include "tools/assetgen/synth_voices.h"

namespace {

// Adds room and echo to a stereo pair, replacing the input with the effect's output alone, so a
// caller who wants the dry sound must keep a copy. The reverb feeds a mono sum to eight parallel
// combs per channel, then sends their total through four all-passes in turn. The delay passes its
// repeats between two ring buffers. Both run over left's length, so right must be at least as
// long.
class Comb {
public:
    explicit Comb(int length) : buffer_(size_t(length), 0.0f) {}
    float process(float in, float feedback, float damp)
    {
        float out = buffer_[index_];
        // A one-pole low-pass inside the loop: a higher damp makes treble die away faster than
        // bass.
        store_ = out * (1 - damp) + store_ * damp;
        buffer_[index_] = in + store_ * feedback;
        if (++index_ == buffer_.size())
            index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
    float store_ = 0;
};

class AllPass {
public:
    explicit AllPass(int length) : buffer_(size_t(length), 0.0f) {}
    float process(float in)
    {
        float buffered = buffer_[index_];
        // The slot read is the input from one buffer length ago; it must be read before the next
        // line overwrites it.
        float out = buffered - in;
        buffer_[index_] = in + buffered * 0.5f;
        if (++index_ == buffer_.size())
            index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

const int COMBS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int ALLPASSES[4] = {556, 441, 341, 225};
constexpr int SPREAD = 23;

}  // namespace

void applyReverb(std::vector<float>& left, std::vector<float>& right, double roomSize, double damping)
{
    std::vector<Comb> combL, combR;
    std::vector<AllPass> apL, apR;
    for (int c : COMBS) {
        combL.emplace_back(c);
        combR.emplace_back(c + SPREAD);
    }
    for (int a : ALLPASSES) {
        apL.emplace_back(a);
        apR.emplace_back(a + SPREAD);
    }
    // Room sizes 0 to 1 give a feedback of 0.7 to 0.98, below 1, so the tail decays.
    float feedback = float(0.7 + 0.28 * roomSize), damp = float(damping * 0.4);
    for (size_t i = 0; i < left.size(); ++i) {
        float in = (left[i] + right[i]) * 0.015f;
        float l = 0, r = 0;
        for (int k = 0; k < 8; ++k) {
            l += combL[k].process(in, feedback, damp);
            r += combR[k].process(in, feedback, damp);
        }
        for (int k = 0; k < 4; ++k) {
            l = apL[k].process(l);
            r = apR[k].process(r);
        }
        left[i] = l;
        right[i] = r;
    }
}

void applyPingPongDelay(std::vector<float>& left, std::vector<float>& right, double seconds, double feedback,
                        double tone)
{
    // The time must round to at least one sample, since slot 0 is read at once.
    size_t d = size_t(std::lround(seconds * SAMPLE_RATE));
    std::vector<float> bufL(d, 0.0f), bufR(d, 0.0f);
    size_t at = 0;
    float lpL = 0, lpR = 0, fb = float(feedback), k = float(tone);
    for (size_t i = 0; i < left.size(); ++i) {
        float outL = bufL[at], outR = bufR[at];
        // Each repeat crosses to the other side and loses some treble.
        lpL += (outR - lpL) * k;
        lpR += (outL - lpR) * k;
        // Input enters on the left only: a click sounds left after d samples, right after 2d
        // scaled by fb, and left again after 3d scaled by fb twice, besides the treble loss.
        bufL[at] = (left[i] + right[i]) * 0.5f + lpL * fb;
        bufR[at] = lpR * fb;
        if (++at == d)
            at = 0;
        left[i] = outL;
        right[i] = outR;
    }
}
