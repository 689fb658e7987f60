// SoundSystem ids, flags and refusals on OpenAL Soft's null back end, which mixes without
// any output: which files become sounds, which ids play and update, and what the calls
// answer for sounds that are whole or streamed.
#include "sound/sound_decoder.h"
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sound/sound_fixtures.h"
#include "tests/support/test_support.h"

using namespace soundtest;
using testsupport::EnvGuard;
using testsupport::ScratchDir;
using testsupport::writeFile;

namespace {

// OpenAL Soft reads its driver list once per process, before the first device opens.
struct NullBackEnd {
    EnvGuard drivers{"ALSOFT_DRIVERS", "null"};
    EnvGuard quiet{"ALSOFT_LOGLEVEL", "0"};
};

void useNullBackEnd() { static NullBackEnd backEnd; }

struct Files {
    ScratchDir dir;
    std::string wav = dir.file("tone.wav");
    std::string ogg = dir.file("TONE.OGG");
    std::string oggNamedWav = dir.file("ogg.wav");
    std::string floatWav = dir.file("float.wav");

    Files()
    {
        const std::vector<int16_t> tone = sineTone(44100, 44100, {TONE_HZ});
        const std::vector<uint8_t> ogg = oggFile(tone, 1, 44100);
        writeFile(this->wav, wavFile(1, 44100, 16, pcm16Bytes(tone)));
        writeFile(this->ogg, ogg);
        writeFile(oggNamedWav, ogg);
        writeFile(floatWav, riff({chunk("fmt ", fmtBody(3, 1, 44100, 32)), chunk("data", pcm16Bytes(tone))}));
    }
};

}  // namespace

TEST(SoundSystem, IdsCountUpOverTheFilesThatCanBePlayed)
{
    useNullBackEnd();
    Files files;
    SoundSystem sound;
    ASSERT_TRUE(sound.hasDevice());
    const std::string missing = files.dir.file("missing.wav"), noExtension = files.dir.file("tone");
    // Refused files take no id.
    EXPECT_EQ(sound.addSound(missing.c_str(), 0), -1);
    EXPECT_EQ(sound.addSound(files.wav.c_str(), 0), 0);
    EXPECT_EQ(sound.addSound(files.oggNamedWav.c_str(), 0), -1);
    EXPECT_EQ(sound.addSound(files.ogg.c_str(), SoundStream | SoundLoop), 1);
    EXPECT_EQ(sound.addSound(files.floatWav.c_str(), SoundStream), -1);
    EXPECT_EQ(sound.addSound(noExtension.c_str(), 0), -1);
    EXPECT_EQ(sound.addSound(nullptr, 0), -1);
    EXPECT_EQ(sound.addSound(files.ogg.c_str(), SoundLoop), 2);
    EXPECT_EQ(sound.addSound(files.wav.c_str(), SoundStream), 3);
}

// A whole sound longer than a whole sound may be is cut, with one line saying what is kept;
// streamed, the same file plays on whole.
TEST(SoundSystem, AWholeSoundPastTheLimitIsCutAndSaysSo)
{
    useNullBackEnd();
    ScratchDir dir;
    const std::string path = dir.file("Music.wav");
    ASSERT_TRUE(writeSilentWav(path, 2, 44100, SoundDecoder::MAX_WHOLE_BYTES + 44100 * 4 * 60));
    SoundSystem sound;
    ASSERT_TRUE(sound.hasDevice());
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound.addSound(path.c_str(), 0), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"" + path + "\" is longer than a whole sound may be: only its first 190 s are played"),
              std::string::npos)
        << said;
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound.addSound(path.c_str(), SoundStream), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundSystem, OnlyIdsItGaveOutPlayOrUpdate)
{
    useNullBackEnd();
    Files files;
    SoundSystem sound;
    const int whole = sound.addSound(files.wav.c_str(), 0);
    const int looping = sound.addSound(files.ogg.c_str(), SoundLoop);
    const int stream = sound.addSound(files.ogg.c_str(), SoundStream);
    ASSERT_EQ(stream, 2);

    for (int id : {-1, -2, 3, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(sound.play(id));
        EXPECT_FALSE(sound.update(id));
    }
    // Whole sounds have nothing to stream, whether they loop or not.
    EXPECT_TRUE(sound.play(whole));
    EXPECT_FALSE(sound.update(whole));
    EXPECT_TRUE(sound.play(looping));
    EXPECT_FALSE(sound.update(looping));
    EXPECT_TRUE(sound.play(stream));
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_TRUE(sound.update(stream));
    EXPECT_TRUE(sound.play(stream));
    EXPECT_TRUE(sound.update(stream));
}

TEST(SoundSystem, CanBeSilentOnPurpose)
{
    useNullBackEnd();
    Files files;
    testing::internal::CaptureStderr();
    {
        SoundSystem sound(false);
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_EQ(sound.addSound(files.wav.c_str(), 0), -1);
        EXPECT_FALSE(sound.play(0));
        EXPECT_FALSE(sound.update(0));
        sound.setVolume(30);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SoundSystem sound;
    EXPECT_TRUE(sound.hasDevice());
}
