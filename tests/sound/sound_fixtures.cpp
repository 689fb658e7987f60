// Sound test fixtures (see sound_fixtures.h): tones, their Ogg Vorbis files, and
// measurements of captured output.
#include "tests/sound/sound_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "framework/little_endian.h"
#include "testing/ogg_vorbis_encoder.h"
#include "tests/support/test_support.h"

namespace soundtest {

using littleendian::appendLE16;

// Samples are interleaved: channel c of frame i lands at i * channels + c. The phase is worked out
// afresh from i, so no rounding error builds up over a long tone. An amplitude of 1 scales to
// 32767, the int16_t maximum; a larger one would not fit. No frequencies give an empty result.
std::vector<int16_t> sineTone(int frames, int sampleRate, const std::vector<double>& frequencies, double amplitude)
{
    const size_t channels = frequencies.size();
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (size_t c = 0; c < channels; ++c) {
            const double x = amplitude * std::sin(2.0 * M_PI * frequencies[c] * i / sampleRate);
            samples[i * channels + c] = static_cast<int16_t>(std::lround(x * 32767.0));
        }
    }
    return samples;
}

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        appendLE16(bytes, static_cast<uint16_t>(s));
    return bytes;
}

std::vector<uint8_t> pcm8Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    // Keeps the high byte and moves zero to 128, the midpoint of unsigned 8-bit WAV samples:
    // -32768 becomes 0, 0 becomes 128 and 32767 becomes 255.
    for (int16_t s : samples)
        bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    return bytes;
}

// --- Ogg Vorbis ---

std::vector<uint8_t> oggFile(const std::vector<int16_t>& samples, int channels, int sampleRate, int dropPage)
{
    // Must come before the division by channels below.
    if (channels <= 0)
        return {};
    // Samples left over after the last complete frame are dropped.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    std::vector<std::vector<float>> planar(static_cast<size_t>(channels), std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            planar[c][i] = samples[i * channels + c] / 32768.0f;
    // These pointers lead into planar, which must stay alive and unresized until the encoder
    // returns.
    std::vector<const float*> channelData;
    for (const std::vector<float>& channel : planar)
        channelData.push_back(channel.data());

    fixtures::OggVorbisEncoding encoding;
    encoding.sampleRate = sampleRate;
    encoding.quality = 0.4f;
    // Depends only on the format, so equal input gives an equal serial: mono at 44100 Hz gives
    // 20240600 + 7 + 100 = 20240707.
    encoding.serial = 20240600 + channels * 7 + sampleRate % 1000;
    encoding.framesPerWrite = 1024;
    encoding.packetsPerPage = 4;
    encoding.dropPage = dropPage;
    return fixtures::encodeOggVorbis(channelData, frames, encoding);
}

std::vector<int16_t> referenceOggDecode(const std::string& path)
{
    std::vector<int16_t> samples;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return samples;
    char buffer[4096];
    int section = 0;
    for (;;) {
        // The arguments ask for little-endian, 2-byte, signed samples. The result n counts bytes,
        // not samples.
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        // OV_HOLE is negative too, so it is tested before the check that ends the loop; decoding
        // goes on after the gap left by a dropped page.
        if (n == OV_HOLE)
            continue;
        if (n <= 0)
            break;
        const size_t old = samples.size();
        samples.resize(old + n / 2);
        std::memcpy(samples.data() + old, buffer, n);
    }
    ov_clear(&file);
    return samples;
}

// --- captured output ---

bool readCapture(const std::string& path, Capture* capture)
{
    const std::vector<uint8_t> bytes = testsupport::readFile(path);
    auto le16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto le32 = [&](size_t at) { return le16(at) | (le16(at + 2) << 16); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    // Chunks follow the 12-byte RIFF header. The fmt chunk has to precede data, because stereo16
    // decides whether the samples are accepted.
    size_t at = 12;
    bool stereo16 = false;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            stereo16 = le16(body + 2) == 2 && le16(body + 14) == 16;
            capture->sampleRate = static_cast<int>(le32(body + 4));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!stereo16)
                return false;
            // A data size reaching past the end of the file is cut to the bytes present, and the
            // loop leaves out an incomplete last frame.
            const size_t end = std::min(bytes.size(), body + size);
            capture->left.clear();
            capture->right.clear();
            for (size_t p = body; p + 4 <= end; p += 4) {
                capture->left.push_back(static_cast<int16_t>(le16(p)) / 32768.0f);
                capture->right.push_back(static_cast<int16_t>(le16(p + 2)) / 32768.0f);
            }
            return true;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte body is followed by one pad byte.
        at = body + size + (size & 1);
    }
    return false;
}

std::vector<Burst> findBursts(const std::vector<float>& samples, int sampleRate, float threshold)
{
    // Burst times are multiples of this window, about 1.5 ms at 44.1 kHz. It spans one period of
    // TONE_HZ at that rate, so the tone's zero crossings don't split a burst.
    const size_t window = 64;
    std::vector<Burst> bursts;
    bool inBurst = false;
    size_t start = 0;
    auto close = [&](size_t end) { bursts.push_back({double(start) / sampleRate, double(end - start) / sampleRate}); };
    for (size_t w = 0; w < samples.size(); w += window) {
        float top = 0.0f;
        for (size_t i = w; i < std::min(samples.size(), w + window); ++i)
            top = std::max(top, std::fabs(samples[i]));
        const bool loud = top > threshold;
        if (loud && !inBurst)
            start = w;
        if (!loud && inBurst)
            close(w);
        inBurst = loud;
    }
    // Sound still playing at the end has no quiet window to close it.
    if (inBurst)
        close(samples.size());
    return bursts;
}

// Correlates the samples with a cosine and a sine, so the tone's phase doesn't matter. A sine of
// amplitude A over N samples, in whole periods, gives re² + im² = (AN/2)² and energy A²N/2, hence
// 1. Dividing by count, not by the samples found, lowers the result when the range runs past the
// end.
double tonePurity(const std::vector<float>& samples, size_t begin, size_t count, double hz, int sampleRate)
{
    double re = 0.0, im = 0.0, energy = 0.0;
    for (size_t i = 0; i < count && begin + i < samples.size(); ++i) {
        const double x = samples[begin + i];
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / sampleRate;
        re += x * std::cos(phase);
        im += x * std::sin(phase);
        energy += x * x;
    }
    // Silence holds no tone, and would otherwise divide by zero.
    if (energy <= 0.0)
        return 0.0;
    return 2.0 * (re * re + im * im) / (static_cast<double>(count) * energy);
}

// Silence, or a range with no pair to compare, also gives 0, so callers must first establish that
// there is sound, as the loop test does with findBursts.
float periodicError(const std::vector<float>& samples, size_t begin, size_t end, size_t period)
{
    float worst = 0.0f;
    for (size_t n = begin; n < end && n + period < samples.size(); ++n)
        worst = std::max(worst, std::fabs(samples[n] - samples[n + period]));
    return worst;
}

float peak(const std::vector<float>& samples)
{
    float top = 0.0f;
    for (float x : samples)
        top = std::max(top, std::fabs(x));
    return top;
}

}  // namespace soundtest
