// SoundSystem playback heard through OpenAL Soft's wave back end, which writes the mixed
// output to a WAV file in real time instead of a sound card: whole sounds of every sample
// format, restarts, gapless loops, streams that end, start over and survive running dry,
// the volume, seeks and pauses. Captures are kept to fractions of a second.
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sound/sound_fixtures.h"
#include "tests/support/test_support.h"

using namespace soundtest;
using testsupport::EnvGuard;
using testsupport::ScratchDir;
using testsupport::writeFile;

namespace {

// OpenAL Soft reads its configuration once per process, so one capture file serves every
// test of this program; each SoundSystem truncates it when it opens the device and
// completes it when it closes the device.
struct WaveBackEnd {
    ScratchDir dir;
    std::string capturePath = dir.file("capture.wav");
    std::string configPath = dir.file("alsoft.conf");
    bool ready = writeFile(configPath,
                           "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                           "frequency = 44100\nresampler = point\ndither = false\n"
                           "output-limiter = false\nhrtf = false\n[wave]\nfile = " +
                               capturePath + "\n");
    EnvGuard conf{"ALSOFT_CONF", configPath.c_str()};
    EnvGuard drivers{"ALSOFT_DRIVERS", "wave"};
    EnvGuard quiet{"ALSOFT_LOGLEVEL", "0"};
};

const WaveBackEnd& waveBackEnd()
{
    static WaveBackEnd backEnd;
    return backEnd;
}

const int OUT_RATE = 44100;
const size_t TONE_PERIOD = 64;  // output samples per period of TONE_HZ
const int STREAM_RATE = 88200;  // a stream buffer of 16,384 frames lasts 0.186 s
const double BUFFER_SECONDS = 16384.0 / STREAM_RATE;
const double TOLERANCE = 0.035;  // start-up latency and mixing granularity, seconds

void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Calls update about every 2 ms, as a fast frame loop would.
void pump(SoundSystem& sound, int id, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        EXPECT_TRUE(sound.update(id));
        wait(0.002);
    }
}

std::string toneFile(const ScratchDir& dir, const char* name, int frames, int sampleRate, int channels, int bits)
{
    std::vector<double> hz = {TONE_HZ, 2 * TONE_HZ};
    hz.resize(channels);
    const std::vector<int16_t> tone = sineTone(frames, sampleRate, hz);
    const std::string path = dir.file(name);
    EXPECT_TRUE(writeFile(path, wavFile(channels, sampleRate, bits, bits == 8 ? pcm8Bytes(tone) : pcm16Bytes(tone))));
    return path;
}

Capture capture()
{
    Capture result;
    EXPECT_TRUE(readCapture(waveBackEnd().capturePath, &result));
    EXPECT_EQ(result.sampleRate, OUT_RATE);
    return result;
}

size_t at(double seconds) { return static_cast<size_t>(seconds * OUT_RATE); }

std::string describe(const std::vector<Burst>& bursts)
{
    std::string text;
    for (const Burst& b : bursts)
        text += " [" + std::to_string(b.start) + " s, " + std::to_string(b.length) + " s]";
    return text.empty() ? " none" : text;
}

}  // namespace

TEST(SoundPlayback, WholeSoundsOfEveryFormatPlayTheirTone)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    struct Case {
        int channels, bits;
    };
    for (const Case c : {Case{1, 8}, Case{2, 8}, Case{1, 16}, Case{2, 16}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        const std::string path = toneFile(dir, "tone.wav", 8820, OUT_RATE, c.channels, c.bits);
        {
            SoundSystem sound;
            ASSERT_TRUE(sound.hasDevice());
            const int id = sound.addSound(path.c_str(), 0);
            ASSERT_GE(id, 0);
            EXPECT_TRUE(sound.play(id));
            wait(0.3);
        }
        const Capture out = capture();
        const std::vector<Burst> bursts = findBursts(out.left, OUT_RATE);
        ASSERT_EQ(bursts.size(), 1u) << describe(bursts);
        EXPECT_NEAR(bursts[0].length, 0.2, TOLERANCE);
        // Mono plays on both sides; stereo keeps its low tone left and its high tone right.
        const size_t begin = at(bursts[0].start + 0.02), count = at(0.15);
        EXPECT_GT(tonePurity(out.left, begin, count, TONE_HZ, OUT_RATE), 0.9);
        EXPECT_GT(tonePurity(out.right, begin, count, c.channels == 1 ? TONE_HZ : 2 * TONE_HZ, OUT_RATE), 0.9);
    }
}

TEST(SoundPlayback, PlayingAWholeSoundAgainRestartsIt)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    const std::string path = toneFile(dir, "tone.wav", at(0.3), OUT_RATE, 1, 16);
    {
        SoundSystem sound;
        const int id = sound.addSound(path.c_str(), 0);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(sound.play(id));
        wait(0.15);
        EXPECT_FALSE(sound.update(id));  // a whole sound has nothing to stream
        EXPECT_TRUE(sound.play(id));
        wait(0.5);
    }
    const std::vector<Burst> bursts = findBursts(capture().left, OUT_RATE);
    ASSERT_EQ(bursts.size(), 1u) << describe(bursts);
    EXPECT_NEAR(bursts[0].length, 0.15 + 0.3, TOLERANCE + 0.01);
}

TEST(SoundPlayback, LoopsPlayWithoutAGap)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    struct Case {
        const char* what;
        int flags;
        int sampleRate;
        int frames;  // whole periods of the tone, so the loop is a seamless sine
    };
    const Case cases[] = {
        {"whole sound", SoundLoop, OUT_RATE, 70 * 64},
        {"stream shorter than a buffer", SoundLoop | SoundStream, STREAM_RATE, 70 * 128},
        {"stream of one and a half buffers", SoundLoop | SoundStream, STREAM_RATE, 24576},
        {"stream of exactly two buffers", SoundLoop | SoundStream, STREAM_RATE, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = toneFile(dir, "loop.wav", c.frames, c.sampleRate, 1, 16);
        const double fileSeconds = double(c.frames) / c.sampleRate;
        {
            SoundSystem sound;
            const int id = sound.addSound(path.c_str(), c.flags);
            ASSERT_GE(id, 0);
            EXPECT_TRUE(sound.play(id));
            if (c.flags & SoundStream)
                pump(sound, id, fileSeconds + 0.25);
            else
                wait(fileSeconds + 0.25);
        }
        const Capture out = capture();
        const std::vector<Burst> bursts = findBursts(out.left, OUT_RATE);
        ASSERT_EQ(bursts.size(), 1u) << describe(bursts);
        const double end = bursts[0].start + bursts[0].length;
        // Still playing when the device closed: between the source's end and the device's close
        // the back end writes silence for as long as the closing takes, which a loaded machine
        // stretches to tens of milliseconds.
        EXPECT_NEAR(end, double(out.left.size()) / OUT_RATE, TOLERANCE);
        EXPECT_GT(bursts[0].length, fileSeconds + 0.15);  // past the end of the file
        // Any gap or jump where the file starts over breaks the period.
        EXPECT_LT(periodicError(out.left, at(bursts[0].start + 0.01), at(end - 0.01), TONE_PERIOD), 0.02f);
    }
}

TEST(SoundPlayback, StreamEndsAndPlayStartsItOver)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    struct Case {
        const char* what;
        int frames;
    };
    const Case cases[] = {{"shorter than a buffer", 70 * 128}, {"one and a half buffers", 24576}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = toneFile(dir, "stream.wav", c.frames, STREAM_RATE, 1, 16);
        const double fileSeconds = double(c.frames) / STREAM_RATE;
        {
            SoundSystem sound;
            const int id = sound.addSound(path.c_str(), SoundStream);
            ASSERT_GE(id, 0);
            EXPECT_TRUE(sound.play(id));
            pump(sound, id, fileSeconds + 0.2);
            EXPECT_TRUE(sound.play(id));
            pump(sound, id, fileSeconds + 0.2);
        }
        const std::vector<Burst> bursts = findBursts(capture().left, OUT_RATE);
        ASSERT_EQ(bursts.size(), 2u) << describe(bursts);
        EXPECT_NEAR(bursts[0].length, fileSeconds, TOLERANCE);
        EXPECT_NEAR(bursts[1].length, fileSeconds, TOLERANCE);
    }
}

TEST(SoundPlayback, PlayDuringAStreamStartsItOver)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    const std::string path = toneFile(dir, "stream.wav", 24576, STREAM_RATE, 1, 16);
    {
        SoundSystem sound;
        const int id = sound.addSound(path.c_str(), SoundStream);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(sound.play(id));
        pump(sound, id, 0.1);
        EXPECT_TRUE(sound.play(id));
        pump(sound, id, 0.5);
    }
    const std::vector<Burst> bursts = findBursts(capture().left, OUT_RATE);
    ASSERT_EQ(bursts.size(), 1u) << describe(bursts);
    EXPECT_NEAR(bursts[0].length, 0.1 + 24576.0 / STREAM_RATE, TOLERANCE + 0.01);
}

TEST(SoundPlayback, StreamThatRanDryGoesOn)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    const int frames = 40960;  // two and a half buffers
    const std::string path = toneFile(dir, "stream.wav", frames, STREAM_RATE, 1, 16);
    {
        SoundSystem sound;
        const int id = sound.addSound(path.c_str(), SoundStream);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(sound.play(id));
        wait(2 * BUFFER_SECONDS + 0.12);  // a frame so slow that both buffers play out
        pump(sound, id, 0.25);
    }
    const std::vector<Burst> bursts = findBursts(capture().left, OUT_RATE);
    ASSERT_EQ(bursts.size(), 2u) << describe(bursts);
    EXPECT_NEAR(bursts[0].length, 2 * BUFFER_SECONDS, TOLERANCE);
    EXPECT_NEAR(bursts[1].length, double(frames) / STREAM_RATE - 2 * BUFFER_SECONDS, TOLERANCE);
}

TEST(SoundPlayback, VolumeScalesTheOutput)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    const std::string path = toneFile(dir, "tone.wav", at(0.1), OUT_RATE, 1, 16);
    auto playAt = [&](int volume) {
        {
            SoundSystem sound;
            sound.setVolume(volume);
            EXPECT_TRUE(sound.play(sound.addSound(path.c_str(), 0)));
            wait(0.18);
        }
        return peak(capture().left);
    };
    const float full = playAt(100);
    ASSERT_GT(full, 0.2f);
    struct Case {
        int volume;
        float gain;
    };
    for (const Case c : {Case{50, 0.5f}, Case{10, 0.1f}, Case{0, 0.0f}, Case{250, 1.0f}, Case{-20, 0.0f}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(playAt(c.volume) / full, c.gain, 0.01f);
    }
}

namespace {

// A stream is refilled while it plays; a whole sound just plays.
void playFor(SoundSystem& sound, int id, int flags, double seconds)
{
    if (flags & SoundStream)
        pump(sound, id, seconds);
    else
        wait(seconds);
}

// Adds the file with flags, plays it, lets actions act on it, and returns what was heard.
std::vector<Burst> heard(const std::string& path, int flags, const std::function<void(SoundSystem&, int)>& actions)
{
    {
        SoundSystem sound;
        const int id = sound.addSound(path.c_str(), flags);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(sound.play(id));
        actions(sound, id);
    }
    return findBursts(capture().left, OUT_RATE);
}

}  // namespace

TEST(SoundPlayback, ASeekJumpsToItsTimeInWholeSoundsAndStreams)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    // 0.4 s of silence, then 0.2 s of tone: after a seek to 0.4 s the tone comes at once.
    std::vector<int16_t> samples(at(0.4), 0);
    const std::vector<int16_t> tone = sineTone(static_cast<int>(at(0.2)), OUT_RATE, {TONE_HZ});
    samples.insert(samples.end(), tone.begin(), tone.end());
    const std::string path = dir.file("late.wav");
    ASSERT_TRUE(writeFile(path, wavFile(1, OUT_RATE, 16, pcm16Bytes(samples))));
    for (const int flags : {0, SoundStream}) {
        SCOPED_TRACE(flags ? "stream" : "whole");
        const std::vector<Burst> bursts = heard(path, flags, [flags](SoundSystem& sound, int id) {
            EXPECT_TRUE(sound.seek(id, 0.4));
            playFor(sound, id, flags, 0.35);
            EXPECT_FALSE(sound.seek(id + 1, 0.4));
        });
        ASSERT_EQ(bursts.size(), 1u) << describe(bursts);
        EXPECT_LT(bursts[0].start, TOLERANCE);
        EXPECT_NEAR(bursts[0].length, 0.2, TOLERANCE);
    }
}

TEST(SoundPlayback, APauseHoldsTheSoundWhereItStands)
{
    ASSERT_TRUE(waveBackEnd().ready);
    ScratchDir dir;
    const std::string path = toneFile(dir, "tone.wav", at(0.3), OUT_RATE, 1, 16);
    for (const int flags : {0, SoundStream}) {
        SCOPED_TRACE(flags ? "stream" : "whole");
        const std::vector<Burst> bursts = heard(path, flags, [flags](SoundSystem& sound, int id) {
            playFor(sound, id, flags, 0.1);
            EXPECT_TRUE(sound.pause(id, true));
            EXPECT_TRUE(sound.seek(id, 0.15));  // a paused sound stays paused at its new place
            playFor(sound, id, flags, 0.25);
            EXPECT_TRUE(sound.pause(id, false));
            playFor(sound, id, flags, 0.3);
        });
        ASSERT_EQ(bursts.size(), 2u) << describe(bursts);
        EXPECT_NEAR(bursts[0].length, 0.1, TOLERANCE);
        EXPECT_NEAR(bursts[1].start - bursts[0].start, 0.35, TOLERANCE);
        EXPECT_NEAR(bursts[1].length, 0.15, TOLERANCE);  // the rest after 0.15 s
    }
}
