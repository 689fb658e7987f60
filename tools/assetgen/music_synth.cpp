// The mix: one stereo bus per instrument with its level, its reverb send and its delay
// send; the returns and the dry buses are summed, a gentle high-pass takes out rumble and
// offset, and a soft limiter brings the peak just under full scale.
#include "tools/assetgen/music_synth.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/assetgen/audio_effects.h"

namespace {

struct BusSettings {
    double gain, reverb, delay;
};

const BusSettings BUSES[INST_COUNT] = {
    {0.30, 0.35, 0.00},  // pad
    {0.22, 0.30, 0.00},  // drone
    {0.40, 0.02, 0.00},  // bass
    {0.21, 0.22, 0.30},  // arp
    {0.33, 0.30, 0.22},  // lead
    {0.26, 0.55, 0.28},  // bell
    {0.08, 0.50, 0.00},  // choir
    {0.30, 0.45, 0.28},  // flute
    {0.64, 0.04, 0.00},  // kick
    {0.90, 0.18, 0.00},  // snare
    {0.50, 0.05, 0.00},  // hat
    {0.20, 0.30, 0.00},  // crash
    {0.10, 0.20, 0.00},  // shaker
    {0.45, 0.25, 0.00},  // tom
    {0.28, 0.35, 0.00},  // riser
    {0.15, 0.40, 0.00},  // wind
    {0.60, 0.20, 0.00},  // boom
};

}  // namespace

StereoTrack renderMusic(const std::vector<Note>& score, bool master)
{
    size_t frames = size_t(MUSIC_SECONDS * SAMPLE_RATE);
    StereoTrack out;
    out.left.assign(frames, 0.0f);
    out.right.assign(frames, 0.0f);
    std::vector<float> revL(frames, 0.0f), revR(frames, 0.0f), delL(frames, 0.0f), delR(frames, 0.0f);
    // Each instrument renders into its own bus, a few instruments at a time side by side,
    // and the buses are mixed in instrument order: the same samples as one bus after the
    // other, with only a few buses of the whole length held at once.
    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<StereoBus> buses(workers);
    for (int first = 0; first < INST_COUNT; first += int(workers)) {
        const int count = std::min(int(workers), INST_COUNT - first);
        std::vector<std::thread> threads;
        for (int j = 0; j < count; ++j) {
            buses[size_t(j)].left.assign(frames, 0.0f);
            buses[size_t(j)].right.assign(frames, 0.0f);
            threads.emplace_back([&, j]() {
                for (size_t i = 0; i < score.size(); ++i) {
                    const Note& n = score[i];
                    if (n.instrument == first + j)
                        renderNote(n, uint32_t(i * 7919u + 13u), buses[size_t(j)]);
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        for (int j = 0; j < count; ++j) {
            const BusSettings& s = BUSES[first + j];
            const StereoBus& b = buses[size_t(j)];
            float g = float(s.gain), rv = float(s.gain * s.reverb), dl = float(s.gain * s.delay);
            for (size_t i = 0; i < frames; ++i) {
                out.left[i] += b.left[i] * g;
                out.right[i] += b.right[i] * g;
                revL[i] += b.left[i] * rv;
                revR[i] += b.right[i] * rv;
                delL[i] += b.left[i] * dl;
                delR[i] += b.right[i] * dl;
            }
        }
    }
    buses.clear();
    // A dotted eighth at 120 beats per minute; its repeats also feed the reverb.
    applyPingPongDelay(delL, delR, 0.375, 0.42, 0.35);
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] += delL[i];
        out.right[i] += delR[i];
        revL[i] += delL[i] * 0.3f;
        revR[i] += delR[i] * 0.3f;
    }
    applyReverb(revL, revR, 0.82, 0.45);
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] += revL[i] * 2.2f;
        out.right[i] += revR[i] * 2.2f;
    }
    // High-pass at about 25 Hz (one pole), then normalise and soft-limit.
    const double a = std::exp(-2 * 3.141592653589793 * 25.0 / SAMPLE_RATE);
    for (std::vector<float>* ch : {&out.left, &out.right}) {
        double prevIn = 0, prevOut = 0;
        for (float& v : *ch) {
            double y = a * (prevOut + v - prevIn);
            prevIn = v;
            prevOut = y;
            v = float(y);
        }
    }
    if (!master)
        return out;
    double peak = 1e-9;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, double(std::fabs(out.left[i])), double(std::fabs(out.right[i]))});
    // Drive the limiter a little so loud moments are dense, then keep the peak at -1 dBFS.
    double drive = 1.6 / peak;
    double norm = 0.89 / std::tanh(1.6);
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] = float(std::tanh(out.left[i] * drive) * norm);
        out.right[i] = float(std::tanh(out.right[i] * drive) * norm);
    }
    // Fade the very end so the file closes on silence.
    size_t fade = size_t(1.0 * SAMPLE_RATE);
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        out.left[frames - 1 - i] *= g;
        out.right[frames - 1 - i] *= g;
    }
    return out;
}
