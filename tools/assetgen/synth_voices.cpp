// Voice rendering. Oscillators use PolyBLEP corrections against aliasing; the filter is
// a topology-preserving state-variable filter whose coefficients are refreshed every 16
// samples while a cutoff envelope moves.
#include "tools/assetgen/synth_voices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TAU = 6.283185307179586;

// Equal temperament: 12 semitones double the frequency, so 69 gives 440 Hz and 81 gives 880 Hz.
// Fractional pitches work too.
double midiToHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Smooths a jump that sits at phase 0. t is the phase in 0 … 1 and dt the phase step per sample;
// the result is nonzero only within one step of the wrap, running from 0 up to +1 just before it
// and from -1 back to 0 after it.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Saw {
    double phase = 0;
    double next(double dt)
    {
        // The plain ramp falls from +1 to -1 at the wrap. At phase 0 the correction is -1, so the
        // output is -1 + 1 = 0, the middle of the jump.
        double v = 2 * phase - 1 - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1)
            phase -= 1;
        return v;
    }
};

struct Pulse {
    double phase = 0;
    double next(double dt, double width)
    {
        double v = phase < width ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // Phase measured from the falling edge at width, wrapped into 0 … 1 as polyBlep needs:
        // with width 0.3, phase 0.1 gives 0.8 and phase 0.3 gives 0. The rising edge at phase 0 is
        // corrected with the opposite sign.
        double shifted = phase - width + (phase < width ? 1 : 0);
        v -= polyBlep(shifted, dt);
        phase += dt;
        if (phase >= 1)
            phase -= 1;
        return v;
    }
};

// Xorshift generator with output in [-1, 1). The seed multiplier is odd, so different seeds give
// different starting states, and the added constant keeps seed 0 away from state 0, which xorshift
// can't leave.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

struct Svf {
    // ic1 and ic2 are the filter's memory, while g and k are its tuning. set() changes only the
    // tuning, so a cutoff can move during a note without resetting the sound. Until the first
    // set(), g is 0 and the low and band outputs stay silent.
    double ic1 = 0, ic2 = 0, g = 0, k = 1;
    void set(double cutoff, double q)
    {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of the rate, 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, SAMPLE_RATE * 0.45);
        g = std::tan(PI_HALF_RATE * cutoff);
        k = 1.0 / q;
    }
    // Returns low, band and high outputs.
    void run(double v0, double& low, double& band, double& high)
    {
        // Solves the feedback loop for the current sample directly instead of using the previous
        // output, which keeps the tuning accurate at high cutoffs.
        double v1 = (ic1 + g * (v0 - ic2)) / (1 + g * (g + k));
        double v2 = ic2 + g * v1;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = v0 - k * v1 - v2;
    }
    // This and the two methods below each advance the filter memory by one sample, so call just
    // one of them per sample on a given filter.
    double lowpass(double v)
    {
        double l, b, h;
        run(v, l, b, h);
        return l;
    }
    // The gain at the centre frequency is q, so a narrower band is also a louder one; the callers'
    // mix weights allow for that.
    double bandpass(double v)
    {
        double l, b, h;
        run(v, l, b, h);
        return b;
    }
    double highpass(double v)
    {
        double l, b, h;
        run(v, l, b, h);
        return h;
    }
    static constexpr double PI_HALF_RATE = 3.141592653589793 / SAMPLE_RATE;
};

// Attack, decay to sustain, release after the key is let go; smooth exponential curves.
double adsr(double t, double held, double a, double d, double s, double r)
{
    // The attack is a straight line; only decay and release are exponential. d and r are time
    // constants, not durations: after d seconds 37% of the distance to the sustain level is left.
    auto level = [&](double x) {
        if (x < a)
            return x / a;
        return s + (1 - s) * std::exp(-(x - a) / std::max(1e-4, d));
    };
    if (t < held)
        return level(t);
    // The release starts from the level actually reached, so a key let go early causes no jump: an
    // attack of 1.2 s held for 0.6 s releases from 0.5.
    double atRelease = level(held);
    return atRelease * std::exp(-(t - held) / std::max(1e-4, r));
}

// One mono sample of the instrument at time t (seconds since the note began).
class Voice {
public:
    Voice(const Note& n, uint32_t seed) : note_(n), freq_(midiToHz(n.pitch)), noise_(seed)
    {
        // Each saw starts at its own seeded phase in [0, 1), so the layered saws don't begin in
        // step.
        for (int i = 0; i < 3; ++i)
            saws_[i].phase = Noise(seed + 17u * i).next() * 0.5 + 0.5;
    }

    // Call once per sample, in order: each call moves the oscillators, noise and filters on by one
    // step, while t drives only envelopes and slow modulation.
    double sample(double t, int index)
    {
        double held = note_.length;
        double v = note_.velocity;
        double dt = freq_ / SAMPLE_RATE;
        // True at index 0, so the coefficients are set before a filter is first used.
        bool refresh = (index & 15) == 0;
        switch (note_.instrument) {
        case INST_PAD: {
            double env = adsr(t, held, 1.2, 2.0, 0.85, 1.8);
            double s = 0;
            // The three saws' tuning: -0.07, 0 and +0.08 semitones, worked out once.
            static const double detune[3] = {std::pow(2.0, -0.07 / 12.0), std::pow(2.0, 0.0 / 12.0),
                                             std::pow(2.0, 0.08 / 12.0)};
            for (int i = 0; i < 3; ++i)
                s += saws_[i].next(dt * detune[i]);
            // The pitch shifts the phase of the sweep, so the notes of a chord don't brighten
            // together.
            if (refresh)
                filter_.set(freq_ * 3.0 + 900 + 500 * std::sin(t * 0.35 + note_.pitch), 0.8);
            return filter_.lowpass(s / 3) * env * v;
        }
        case INST_DRONE: {
            double env = adsr(t, held, 3.0, 4.0, 0.9, 3.0);
            double wobble = 1 + 0.003 * std::sin(t * 0.7);
            double s = std::sin(TAU * phase_) * 0.7 + saws_[0].next(dt * wobble) * 0.35;
            phase_ += dt * wobble;
            if (phase_ >= 1)
                phase_ -= 1;
            if (refresh)
                filter_.set(160 + 140 * (0.5 + 0.5 * std::sin(t * 0.21)), 1.2);
            return filter_.lowpass(s) * env * v;
        }
        case INST_BASS: {
            double env = adsr(t, held, 0.004, 0.25, 0.55, 0.08);
            // Velocity sets brightness as well as loudness: the cutoff starts at 1620 Hz for
            // velocity 1, at 920 Hz for 0.5, and settles at 220 Hz.
            double cut = 220 + 1400 * std::exp(-t / 0.09) * v;
            if (refresh)
                filter_.set(cut, 1.6);
            double s = saws_[0].next(dt) * 0.6 + std::sin(TAU * phase_) * 0.7;
            phase_ += dt;
            if (phase_ >= 1)
                phase_ -= 1;
            return std::tanh(filter_.lowpass(s) * 1.6) * env * v;
        }
        case INST_ARP: {
            // With sustain 0 the pluck dies away even while the key is held.
            double env = adsr(t, held, 0.002, 0.16, 0.0, 0.12);
            if (refresh)
                filter_.set(900 + 3200 * std::exp(-t / 0.07), 1.3);
            double s = pulse_.next(dt, 0.32 + 0.1 * std::sin(t * 3));
            return filter_.lowpass(s) * env * v * 0.8;
        }
        case INST_LEAD: {
            double env = adsr(t, held, 0.03, 0.4, 0.75, 0.35);
            // The vibrato fades in over the first 0.4 s, so the note starts at its true pitch.
            double vib = 1 + 0.0045 * std::sin(TAU * 5.2 * t) * std::min(1.0, t / 0.4);
            double s = saws_[0].next(dt * vib) * 0.6 + saws_[1].next(dt * vib * 1.004) * 0.4;
            if (refresh)
                filter_.set(1800 + 1600 * std::exp(-t / 0.3), 1.1);
            return filter_.lowpass(s) * env * v;
        }
        case INST_BELL: {
            // Two-operator FM with an inharmonic ratio; the brightness decays faster than
            // the tone.
            double env = std::exp(-t / (1.4 + 0.6 * v)) * std::min(1.0, t / 0.002);
            double index = 3.2 * std::exp(-t / 0.35) + 0.4;
            // The modulator has its own phase because 3.51 is not a whole number: deriving it from
            // phase_ would jump at each wrap.
            double mod = std::sin(TAU * phase2_) * index;
            double s = std::sin(TAU * phase_ + mod);
            phase_ += dt;
            phase2_ += dt * 3.51;
            if (phase_ >= 1)
                phase_ -= 1;
            if (phase2_ >= 1)
                phase2_ -= 1;
            return s * env * v * 0.6;
        }
        case INST_CHOIR: {
            double env = adsr(t, held, 0.9, 1.5, 0.9, 1.6);
            double vib = 1 + 0.004 * std::sin(TAU * 4.7 * t + note_.pitch);
            double s = 0;
            for (int i = 0; i < 3; ++i)
                s += saws_[i].next(dt * vib * (1 + 0.003 * (i - 1)));
            s /= 3;
            // The formants are fixed frequencies, independent of the note, so the vowel stays the
            // same across pitches.
            if (refresh) {
                formant_[0].set(700, 6);
                formant_[1].set(1150, 8);
                formant_[2].set(2600, 10);
            }
            double o = formant_[0].bandpass(s) * 1.0 + formant_[1].bandpass(s) * 0.6 + formant_[2].bandpass(s) * 0.25;
            return o * env * v * 2.2;
        }
        case INST_FLUTE: {
            double env = adsr(t, held, 0.08, 0.5, 0.8, 0.4);
            double vib = 1 + 0.005 * std::sin(TAU * 5.0 * t) * std::min(1.0, t / 0.5);
            // The harmonics can share phase_ because their multiples are whole, so wrapping it by
            // 1 leaves each sine unchanged.
            double s = std::sin(TAU * phase_) + 0.18 * std::sin(TAU * 2 * phase_) + 0.06 * std::sin(TAU * 3 * phase_);
            phase_ += dt * vib;
            if (phase_ >= 1)
                phase_ -= 1;
            if (refresh)
                filter_.set(freq_ * 2, 2.0);
            double breath = filter_.bandpass(noise_.next()) * 0.5;
            return (s * 0.6 + breath) * env * v;
        }
        case INST_KICK: {
            double f = 45 + 110 * std::exp(-t / 0.035);
            // Adding up the falling frequency (155 Hz down to 45 Hz) keeps the wave continuous
            // while the pitch drops. The note's own pitch is not used.
            phase_ += f / SAMPLE_RATE;
            double body = std::sin(TAU * phase_) * std::exp(-t / 0.32);
            double click = noise_.next() * std::exp(-t / 0.003) * 0.3;
            return std::tanh((body + click) * 1.8) * v;
        }
        case INST_SNARE: {
            if (refresh)
                filter_.set(2400, 0.9);
            double tone = std::sin(TAU * phase_) * std::exp(-t / 0.05);
            phase_ += 185.0 / SAMPLE_RATE;
            double n = filter_.bandpass(noise_.next()) * std::exp(-t / 0.12);
            return (tone * 0.5 + n * 1.6) * v;
        }
        case INST_HAT: {
            if (refresh)
                filter_.set(8500, 0.7);
            // The note length sets the decay constant: 0.5 s held gives 0.065 s, so longer notes
            // sound more open.
            return filter_.highpass(noise_.next()) * std::exp(-t / (0.025 + 0.08 * held)) * v * 0.6;
        }
        case INST_SHAKER: {
            if (refresh)
                filter_.set(6500, 1.2);
            double env = std::min(1.0, t / 0.015) * std::exp(-t / 0.05);
            return filter_.bandpass(noise_.next()) * env * v * 0.8;
        }
        case INST_CRASH: {
            if (refresh)
                filter_.set(4800, 0.6);
            double env = std::exp(-t / 1.6) * std::min(1.0, t / 0.002);
            double shimmer = 0.7 + 0.3 * std::sin(TAU * 7.3 * t);
            return filter_.highpass(noise_.next()) * env * shimmer * v * 0.7;
        }
        case INST_TOM: {
            double f = freq_ * (1 + 0.6 * std::exp(-t / 0.04));
            phase_ += f / SAMPLE_RATE;
            return std::sin(TAU * phase_) * std::exp(-t / 0.28) * v;
        }
        case INST_RISER: {
            double x = std::clamp(t / held, 0.0, 1.0);
            double env = x * x * (t < held ? 1.0 : std::exp(-(t - held) / 0.05));
            // The cutoff rises by equal ratios, from 300 Hz through about 1900 Hz halfway to 12000
            // Hz, while the saws climb two octaves.
            if (refresh)
                filter_.set(300 * std::pow(40.0, x), 2.5);
            double n = filter_.bandpass(noise_.next());
            double rise = dt * std::pow(2.0, 2 * x);
            double s = saws_[0].next(rise) * 0.25 + saws_[1].next(rise * 1.5) * 0.15;
            return (n * 1.4 + s * x) * env * v;
        }
        case INST_WIND: {
            double env = adsr(t, held, 2.5, 2.0, 1.0, 2.5);
            if (refresh)
                filter_.set(350 + 500 * (0.5 + 0.5 * std::sin(t * 0.4 + note_.pitch)), 3.0);
            return filter_.bandpass(noise_.next()) * env * v * 1.6;
        }
        case INST_BOOM: {
            double f = 32 + 50 * std::exp(-t / 0.15);
            phase_ += f / SAMPLE_RATE;
            double body = std::sin(TAU * phase_) * std::exp(-t / 1.6);
            if (refresh)
                filter_.set(400, 0.7);
            double rumble = filter_.lowpass(noise_.next()) * std::exp(-t / 0.9) * 0.8;
            return std::tanh((body + rumble) * 1.5) * v;
        }
        default: return 0;
        }
    }

private:
    // A reference, so the note must outlive the voice.
    const Note& note_;
    double freq_;
    Noise noise_;
    Saw saws_[3];
    Pulse pulse_;
    Svf filter_, formant_[3];
    double phase_ = 0, phase2_ = 0;
};

}  // namespace

// Sets where renderNote cuts the tail, so it must be several times the release constant in
// Voice::sample: the pad's 8 s against 1.8 s leaves about 1% of the level. Lengthening an envelope
// there calls for a longer time here.
double releaseTime(int instrument)
{
    // One release time per instrument, equal ones included.
    // NOLINTBEGIN(bugprone-branch-clone)
    switch (instrument) {
    case INST_PAD: return 8;
    case INST_DRONE: return 12;
    case INST_CHOIR: return 7;
    case INST_WIND: return 10;
    case INST_BELL: return 7;
    case INST_CRASH: return 6;
    case INST_BOOM: return 7;
    case INST_LEAD: return 1.5;
    case INST_FLUTE: return 1.8;
    case INST_KICK: return 1.2;
    case INST_TOM: return 1.2;
    case INST_SNARE: return 0.6;
    default: return 0.6;
    }
    // NOLINTEND(bugprone-branch-clone)
}

void renderNote(const Note& note, uint32_t seed, StereoBus& bus)
{
    // Only the left channel's size is checked, so the right must be at least as long.
    size_t total = bus.left.size();
    long first = long(std::lround(note.start * SAMPLE_RATE));
    long count = long((note.length + releaseTime(note.instrument)) * SAMPLE_RATE);
    // Equal-power pan.
    double angle = (std::clamp(note.pan, -1.0, 1.0) + 1) * 0.25 * 3.141592653589793;
    // The squares of the gains add up to 1: centre gives 0.707 on both sides, and -1 gives 1 left
    // and 0 right.
    float gl = float(std::cos(angle)), gr = float(std::sin(angle));
    Voice voice(note, seed);
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at < 0)
            continue;
        if (size_t(at) >= total)
            break;
        float s = float(voice.sample(double(i) / SAMPLE_RATE, int(i)));
        // Adds to what the bus already holds, so notes can overlap; the sum is not limited here.
        bus.left[size_t(at)] += s * gl;
        bus.right[size_t(at)] += s * gr;
    }
}
