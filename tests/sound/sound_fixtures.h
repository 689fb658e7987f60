// Fixtures for the sound tests: sine tones, their WAV and Ogg Vorbis files (by the fixture
// library's builders and encoder), and the reading and measuring of the WAV file that
// OpenAL Soft's wave back end writes in place of a sound card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/wav_file.h"

namespace soundtest {

// WAV files are assembled chunk by chunk by the fixture library's builders.
using fixtures::chunk;
using fixtures::chunkClaiming;
using fixtures::extensibleFmtBody;
using fixtures::fmtBody;
using fixtures::riff;
using fixtures::wavFile;
using fixtures::writeSilentWav;

// A tone whose period is exactly 64 samples at 44.1 kHz (128 at 88.2 kHz), so that a file
// holding a whole number of periods loops into a seamless sine.
const double TONE_HZ = 44100.0 / 64.0;

// Interleaved 16-bit sine tones, one frequency per channel.
std::vector<int16_t> sineTone(int frames, int sampleRate, const std::vector<double>& frequencies,
                              double amplitude = 0.5);
// Little-endian bytes of 16-bit samples, and the same samples as unsigned 8-bit.
std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);
std::vector<uint8_t> pcm8Bytes(const std::vector<int16_t>& samples);

// --- Ogg Vorbis ---
// Encodes interleaved samples. Pages are cut every few packets so a file has many; with
// dropPage >= 0 that audio page (counted from 0 after the headers) is left out, which
// leaves a hole in the stream.
std::vector<uint8_t> oggFile(const std::vector<int16_t>& samples, int channels, int sampleRate, int dropPage = -1);
// Decodes a whole Ogg Vorbis file with vorbisfile (a reference for the decoder's output).
std::vector<int16_t> referenceOggDecode(const std::string& path);

// --- captured output ---
struct Capture {
    int sampleRate = 0;
    std::vector<float> left, right;  // in -1 .. 1
};
// Reads the 16-bit stereo file of the wave back end; false when it is not one.
bool readCapture(const std::string& path, Capture* capture);

struct Burst {
    double start;   // seconds from the start of the capture
    double length;  // seconds
};
// Stretches of sound: runs of 64-sample windows whose peak exceeds threshold.
std::vector<Burst> findBursts(const std::vector<float>& samples, int sampleRate, float threshold = 0.05f);
// Share of the signal's energy at frequency hz over samples [begin, begin + count): near 1
// for a clean tone of that frequency, low for noise or another pitch.
double tonePurity(const std::vector<float>& samples, size_t begin, size_t count, double hz, int sampleRate);
// Largest |x[n] - x[n + period]| for n in [begin, end): near 0 for a seamless periodic
// tone, large across a gap or a jump in phase.
float periodicError(const std::vector<float>& samples, size_t begin, size_t end, size_t period);
float peak(const std::vector<float>& samples);

}  // namespace soundtest
