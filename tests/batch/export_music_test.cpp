// The export's music: the span of the music file from the export's start, and the WAV file of
// exactly the exported duration — cut where the music goes on, filled with silence where it
// ends first. And the files the batch modes write fail loudly: a full disk or a missing folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/export_music.h"
#include "batch/output_file.h"
#include "framework/little_endian.h"
#include "testing/wav_file.h"
#include "tests/support/test_support.h"

namespace {

const int RATE = 8000;

// One second of mono 16-bit PCM at 8 kHz whose sample i has the value i.
std::vector<uint8_t> countingWav()
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < RATE; ++i)
        littleendian::appendLE16(samples, static_cast<uint32_t>(i));
    return fixtures::wavFile(1, RATE, 16, samples);
}

int sampleAt(const std::vector<uint8_t>& wav, size_t i) { return littleendian::getLE16(&wav[44 + 2 * i]); }

}  // namespace

TEST(ExportMusic, TheSpanStartsAtTheExportsStartAndTheWavHasExactlyItsDuration)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("music.wav"), countingWav()));
    MusicSpan span;
    std::string error;
    ASSERT_TRUE(readMusicSpan(dir.file("music.wav").c_str(), 0.25, 0.5, span, error)) << error;
    ASSERT_EQ(span.samples.size(), 4000u * 2);  // 0.5 s of the music, no more
    EXPECT_EQ(littleendian::getLE16(span.samples.data()), 2000u);

    struct Case {
        double seconds;
        size_t samples;
    } cases[] = {{0.5, 4000}, {0.3, 2400}, {0.75, 6000}, {0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(writeMusicWav(dir.file("out.wav"), span, c.seconds, error)) << error;
        const std::vector<uint8_t> wav = testsupport::readFile(dir.file("out.wav"));
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples) << c.seconds;
        EXPECT_EQ(littleendian::getLE32(&wav[40]), 2 * c.samples) << c.seconds;
        EXPECT_EQ(littleendian::getLE32(&wav[24]), static_cast<uint32_t>(RATE));
        if (c.samples > 0) {
            EXPECT_EQ(sampleAt(wav, 0), 2000) << c.seconds;
        }
        if (c.samples > 4000) {
            EXPECT_EQ(sampleAt(wav, 3999), 5999);
            EXPECT_EQ(sampleAt(wav, 4000), 0);  // past the span: silence
            EXPECT_EQ(sampleAt(wav, c.samples - 1), 0);
        }
    }

    // Past the music's end the span is empty and the WAV all silence.
    ASSERT_TRUE(readMusicSpan(dir.file("music.wav").c_str(), 5, 1, span, error));
    EXPECT_TRUE(span.samples.empty());
    ASSERT_TRUE(writeMusicWav(dir.file("out.wav"), span, 0.1, error));
    EXPECT_EQ(testsupport::readFile(dir.file("out.wav")).size(), 44u + 1600u);

    EXPECT_FALSE(readMusicSpan(dir.file("none.ogg").c_str(), 0, 1, span, error));
    EXPECT_FALSE(error.empty());
}

TEST(OutputFile, AFullDiskOrAMissingFolderIsAFailureWithItsReason)
{
    std::string error;
    EXPECT_FALSE(writeOutputFile("/dev/full", std::string(100000, 'x'), error));
    EXPECT_EQ(error, "No space left on device");
    testsupport::ScratchDir dir;
    EXPECT_FALSE(writeOutputFile(dir.file("missing/r.csv"), "a", error));
    EXPECT_STREQ(outputFolderProblem(dir.file("missing/r.csv")), "its folder does not exist");
    EXPECT_EQ(outputFolderProblem(dir.file("r.csv")), nullptr);
    EXPECT_TRUE(writeOutputFile(dir.file("r.csv"), "a,b\n", error));
    EXPECT_EQ(testsupport::readText(dir.file("r.csv")), "a,b\n");

    // The disk filling up half-way through a new version keeps the old file whole.
    const std::string big(64 * 1024, 'x');
    EXPECT_EQ(testsupport::runWithFileSizeLimit(4096,
                                                [&] {
                                                    std::string reason;
                                                    return writeOutputFile(dir.file("r.csv"), big, reason) ||
                                                           reason != "File too large";
                                                }),
              0);
    EXPECT_EQ(testsupport::readText(dir.file("r.csv")), "a,b\n");
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"r.csv"});
}
