// The soundtrack as the program decodes it with SoundDecoder: 44.1 kHz stereo, at least
// 112 seconds, never silent, louder where the drums come in with the fire and quieter in
// the white hall's bridge, with its credits in the Ogg comments.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "sound/sound_decoder.h"
#include "tests/assetgen/content_fixture.h"
#include "tools/assetgen/music_synth.h"
#include "tools/assetgen/ogg_writer.h"

namespace {

struct Decoded {
    std::vector<int16_t> samples;  // interleaved stereo
    int rate = 0;
    int channels = 0;

    // Root-mean-square level in dB over [from, to) seconds.
    double level(double from, double to) const
    {
        size_t a = size_t(from * rate) * 2, b = std::min(samples.size(), size_t(to * rate) * 2);
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += double(samples[i]) * samples[i];
        return 10 * std::log10(sum / std::max<size_t>(1, b - a) / (32768.0 * 32768.0) + 1e-20);
    }
};

const Decoded& music()
{
    static Decoded d;
    if (d.rate)
        return d;
    SoundDecoder decoder;
    std::string path = contentfixture::content().bin + "/Music.ogg";
    EXPECT_TRUE(decoder.open(path.c_str())) << decoder.error();
    uint8_t* data = nullptr;
    int bytes = decoder.read(&data, -1);
    d.rate = decoder.sampleRate;
    d.channels = decoder.channels;
    EXPECT_EQ(decoder.bytesPerSample, 2);
    d.samples.assign(reinterpret_cast<int16_t*>(data), reinterpret_cast<int16_t*>(data) + bytes / 2);
    std::free(data);
    return d;
}

}  // namespace

TEST(MusicContent, DecodesToAtLeast112SecondsOfStereo)
{
    const Decoded& m = music();
    EXPECT_EQ(m.rate, 44100);
    EXPECT_EQ(m.channels, 2);
    EXPECT_GE(double(m.samples.size()) / 2 / m.rate, 112.0);
}

TEST(MusicContent, IsNeverSilentAndFollowsTheTimeline)
{
    const Decoded& m = music();
    for (double t = 0; t < 112; t += 2)
        EXPECT_GT(m.level(t, t + 2), -35) << "quiet at " << t << " s";
    // Drums and bass come in with the fire at 20 s.
    EXPECT_GT(m.level(20, 24), m.level(12, 16) + 3);
    // The bridge in the white hall is quieter than the theme before it.
    EXPECT_LT(m.level(68, 76), m.level(56, 66) - 3);
    // The swell into the flash at 80 s rises.
    EXPECT_GT(m.level(78, 80), m.level(70, 72) + 3);
    // The two channels are not the same signal.
    double diff = 0, sum = 0;
    for (size_t i = 0; i + 1 < m.samples.size(); i += 2) {
        diff += std::fabs(double(m.samples[i]) - m.samples[i + 1]);
        sum += std::fabs(double(m.samples[i]));
    }
    EXPECT_GT(diff, sum * 0.05);
}

TEST(MusicContent, NamesItsMakerAndTitleInTheComments)
{
    std::string path = contentfixture::content().bin + "/Music.ogg";
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    vorbis_comment* vc = ov_comment(&vf, -1);
    ASSERT_NE(vc, nullptr);
    const char* artist = vorbis_comment_query(vc, "ARTIST", 0);
    const char* title = vorbis_comment_query(vc, "TITLE", 0);
    EXPECT_STREQ(artist ? artist : "", MUSIC_ARTIST);
    EXPECT_STREQ(title ? title : "", MUSIC_TITLE);
    ov_clear(&vf);
}

TEST(MusicContent, TheEncoderGivesTheSameBytesForTheSameTrack)
{
    // Two seconds of a chord from the score's own instruments.
    StereoTrack track;
    track.left.assign(2 * SAMPLE_RATE, 0.0f);
    track.right.assign(2 * SAMPLE_RATE, 0.0f);
    StereoBus bus{track.left, track.right};
    for (double pitch : {50.0, 57.0, 62.0, 65.0})
        renderNote({0, 1.5, pitch, 0.8, INST_PAD, 0}, 1, bus);
    renderNote({0.5, 0.2, 74, 0.8, INST_BELL, 0.5}, 2, bus);
    track.left = bus.left;
    track.right = bus.right;
    std::vector<uint8_t> a = encodeOggVorbis(track, MUSIC_ARTIST, MUSIC_TITLE);
    std::vector<uint8_t> b = encodeOggVorbis(track, MUSIC_ARTIST, MUSIC_TITLE);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
}
