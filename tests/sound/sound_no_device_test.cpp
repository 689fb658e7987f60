// SoundSystem without an output device, as on a machine with no sound hardware: it says
// so once on standard error, stays silent and every call is harmless.
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/sound/sound_fixtures.h"
#include "tests/support/test_support.h"

using namespace soundtest;
using testsupport::EnvGuard;
using testsupport::occurrences;
using testsupport::ScratchDir;
using testsupport::writeFile;

TEST(SoundSystemWithoutDevice, StaysSilentAndSaysSoOnce)
{
    // The wave back end alone, with no file to write to, cannot open any device.
    ScratchDir dir;
    const std::string config = dir.file("alsoft.conf");
    ASSERT_TRUE(writeFile(config, "[general]\ndrivers = wave\n"));
    EnvGuard conf("ALSOFT_CONF", config.c_str());
    EnvGuard drivers("ALSOFT_DRIVERS", "wave");
    EnvGuard quiet("ALSOFT_LOGLEVEL", "0");
    const std::string wav = dir.file("tone.wav");
    ASSERT_TRUE(writeFile(wav, wavFile(1, 44100, 16, pcm16Bytes(sineTone(4410, 44100, {TONE_HZ})))));

    testing::internal::CaptureStderr();
    {
        SoundSystem sound;
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_EQ(sound.addSound(wav.c_str(), 0), -1);
        EXPECT_EQ(sound.addSound(wav.c_str(), SoundStream | SoundLoop), -1);
        EXPECT_FALSE(sound.play(0));
        EXPECT_FALSE(sound.update(0));
        EXPECT_FALSE(sound.play(-1));
        sound.setVolume(50);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(errors, "No audio output device"), 1) << errors;
    EXPECT_EQ(occurrences(errors, "\n"), 1) << errors;
}
