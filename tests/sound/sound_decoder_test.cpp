// SoundDecoder on files built in the test: WAV files of many chunk layouts, malformed and
// unplayable files, Ogg Vorbis tones encoded with libvorbisenc, reads of every size across
// the 64 KiB blocks, rewinds, seeks, and damaged Ogg streams.
#include "sound/sound_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/sound/sound_fixtures.h"
#include "tests/support/test_support.h"

using namespace soundtest;
using testsupport::ScratchDir;
using testsupport::writeFile;

namespace {

// Takes the block handed out by read, checking that it is always a real allocation.
std::vector<uint8_t> readFrames(SoundDecoder& decoder, int frames)
{
    // The request is in frames, -1 meaning all that is left, but the count that comes back is in
    // bytes. The caller owns the block and frees it, also when nothing was read.
    uint8_t* block = nullptr;
    const int n = decoder.read(&block, frames);
    EXPECT_NE(block, nullptr);
    // A count of zero or less becomes an empty vector, so that a failed read never forms a range
    // that ends before it begins.
    std::vector<uint8_t> bytes(block, block + (n > 0 ? n : 0));
    std::free(block);
    return bytes;
}

// Distinct bytes, so that a shifted or repeated range shows.
std::vector<uint8_t> patternBytes(size_t n)
{
    // Multiplying by 37 alone would repeat every 256 bytes; adding i / 251 breaks that. Byte 0 is
    // 0, while byte 256 is (9472 + 1) & 0xFF = 1. Data shifted by a whole 64 KiB block differs
    // too, since 65536 / 251 = 261 adds 5 modulo 256.
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>((i * 37 + i / 251) & 0xFF);
    return bytes;
}

// Takes samples that are already decoded, not Ogg data, and turns them into bytes that can be
// compared with what the decoder hands out.
std::vector<uint8_t> oggBytesToPcm(const std::vector<int16_t>& samples) { return pcm16Bytes(samples); }

// One WAV file as it lies on disk, with the sample bytes and the layout the decoder must report
// for it. The sample rate is not kept here: the test derives it from the channel count.
struct WavCase {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> expected;
    int channels;
    int bytesPerSample;
};

std::vector<WavCase> wavCases()
{
    const std::vector<uint8_t> s = patternBytes(4000);  // 1000 frames of 16-bit stereo
    const std::vector<uint8_t> fmt = chunk("fmt ", fmtBody(1, 2, 22050, 16));
    const std::vector<uint8_t> data = chunk("data", s);
    const std::vector<uint8_t> list = chunk("LIST", std::vector<uint8_t>(30, 'i'));
    // The format fields are followed by 18 bytes of zeros, so the data chunk is found only if the
    // reader moves on by the chunk's stated size and not by a fixed 16.
    std::vector<uint8_t> longFmt = fmtBody(1, 2, 22050, 16);
    longFmt.insert(longFmt.end(), 18, 0);
    std::vector<uint8_t> streamed = riff({fmt, chunkClaiming("data", 0xFFFFFFFF, s)});
    // Bytes 4 to 7 are the size field of the RIFF header. Here both it and the data chunk claim
    // 0xFFFFFFFF, so the end of the file has to end the samples.
    streamed[4] = streamed[5] = streamed[6] = streamed[7] = 0xFF;
    // Of 4000 bytes 3997 remain: 999 whole frames of 4 bytes and one byte over. The case expects
    // 3996 bytes, as part of a frame is not handed out.
    const std::vector<uint8_t> cut(s.begin(), s.end() - 3);
    // RIFF puts a pad byte after a chunk of odd size without counting it. With one byte to a
    // frame, reading that pad would show as a 1000th sample.
    const std::vector<uint8_t> mono8 = patternBytes(999);

    // In each case the samples must come out as they went in, whatever surrounds them. The fact
    // chunk's bytes 0xE8, 3, 0, 0 are 232 + 3 * 256 = 1000, the number of frames.
    return {
        {"canonical 44-byte header", wavFile(2, 22050, 16, s), s, 2, 2},
        {"LIST chunk before the data", riff({fmt, list, data}), s, 2, 2},
        {"JUNK before fmt, fact before data",
         riff({chunk("JUNK", std::vector<uint8_t>(28, 0)), fmt, chunk("fact", {0xE8, 3, 0, 0}), data}), s, 2, 2},
        {"odd-sized chunk with its pad byte", riff({fmt, chunk("note", {1, 2, 3, 4, 5}), data}), s, 2, 2},
        {"chunk after the data", riff({fmt, data, list}), s, 2, 2},
        {"fmt chunk longer than 16 bytes", riff({chunk("fmt ", longFmt), data}), s, 2, 2},
        {"extensible PCM format", riff({chunk("fmt ", extensibleFmtBody(2, 22050, 16, false)), data}), s, 2, 2},
        {"data claims more than the file", riff({fmt, chunkClaiming("data", 4000 + 99999, s)}), s, 2, 2},
        {"sizes left unset by a streaming writer", streamed, s, 2, 2},
        {"file cut inside the last frame", riff({fmt, chunkClaiming("data", 4000, cut)}),
         std::vector<uint8_t>(s.begin(), s.end() - 4), 2, 2},
        {"8-bit mono, odd data size, chunk after",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", mono8), list}), mono8, 1, 1},
    };
}

}  // namespace

TEST(SoundDecoderWav, TakesTheSamplesOfTheDataChunkOnly)
{
    ScratchDir dir;
    for (const WavCase& c : wavCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("case.wav");
        ASSERT_TRUE(writeFile(path, c.file));
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str())) << decoder.error();
        EXPECT_EQ(decoder.kind, SoundDecoder::KIND_WAV);
        EXPECT_EQ(decoder.channels, c.channels);
        EXPECT_EQ(decoder.bytesPerSample, c.bytesPerSample);
        // Holds only while the stereo cases use 22050 Hz and the mono one 8000 Hz; a new case with
        // another rate needs a field of its own.
        EXPECT_EQ(decoder.sampleRate, c.channels == 2 ? 22050 : 8000);
        EXPECT_EQ(readFrames(decoder, -1), c.expected);
        // Reading again at the end gives no bytes, yet still a block that can be freed, which
        // readFrames checks.
        EXPECT_TRUE(readFrames(decoder, -1).empty());
    }
}

// A whole read stops at MAX_WHOLE_BYTES (a small Ogg file may hold hours of sound) and says
// whether more followed; sounds up to the limit are read whole.
TEST(SoundDecoder, AWholeReadStopsAtItsLimitAndSaysWhetherSoundWasCut)
{
    const uint32_t limit = SoundDecoder::MAX_WHOLE_BYTES;
    // A frame is 4 bytes here, so 176400 bytes are 44100 frames. The case exactly at the limit is
    // the delicate one: the read stops there, but nothing follows, so it must not be reported as
    // cut.
    const struct {
        const char* what;
        uint32_t dataBytes;
        uint32_t expected;
        bool cut;
    } cases[] = {
        {"a second", 176400, 176400, false},
        {"exactly the limit", limit, limit, false},
        {"one frame more", limit + 4, limit, true},
        {"a quarter more", limit + limit / 4, limit, true},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("long.wav");
        ASSERT_TRUE(writeSilentWav(path, 2, 44100, c.dataBytes)) << c.what;
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str())) << c.what;
        uint8_t* pcm = nullptr;
        // Starts as the opposite of the expected answer, so the check passes only if readWhole
        // sets the flag in both outcomes.
        bool cut = !c.cut;
        EXPECT_EQ(static_cast<uint32_t>(decoder.readWhole(&pcm, &cut)), c.expected) << c.what;
        EXPECT_EQ(cut, c.cut) << c.what;
        std::free(pcm);
    }
}

TEST(SoundDecoder, RejectsFilesThatCannotBePlayed)
{
    const std::vector<uint8_t> s = patternBytes(400);
    const std::vector<uint8_t> fmt = chunk("fmt ", fmtBody(1, 2, 22050, 16));
    const std::vector<uint8_t> data = chunk("data", s);
    std::vector<uint8_t> notWave = riff({fmt, data});
    // Bytes 8 to 11 name the RIFF form. The chunks stay valid, so the form alone is the reason to
    // refuse this file.
    std::memcpy(&notWave[8], "AVI ", 4);
    std::vector<uint8_t> bigEndian = wavFile(2, 22050, 16, s);
    std::memcpy(&bigEndian[0], "RIFX", 4);
    const std::vector<uint8_t> tone = oggFile(sineTone(4410, 44100, {440.0}), 1, 44100);
    const std::vector<uint8_t> threeChannelOgg = oggFile(sineTone(4410, 44100, {440.0, 550.0, 660.0}), 3, 44100);
    std::vector<uint8_t> cutFmt = riff({});
    // The fmt chunk claims 16 bytes, but the file ends after 4 of them, which hold format 1 and
    // two channels.
    cutFmt.insert(cutFmt.end(), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0});

    struct Case {
        const char* what;
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The file name is part of a case, because the extension has to match the content. In the
    // oversized LIST case the chunk's body starts at 12 + 24 + 8 = 44, and 44 + 0x7FFFFFF0 is
    // 2147483676, beyond a signed 32-bit integer; adding up positions in that type would overflow.
    const std::vector<Case> cases = {
        {"empty file", "a.wav", {}},
        {"shorter than a RIFF header", "a.wav", {'R', 'I', 'F', 'F', 4, 0}},
        {"big-endian RIFX", "a.wav", bigEndian},
        {"RIFF form other than WAVE", "a.wav", notWave},
        {"no data chunk", "a.wav", riff({fmt})},
        {"data before fmt", "a.wav", riff({data, fmt})},
        {"fmt chunk of 14 bytes", "a.wav", riff({chunk("fmt ", std::vector<uint8_t>(14, 1)), data})},
        {"fmt chunk cut by the end of the file", "a.wav", cutFmt},
        {"IEEE float samples", "a.wav", riff({chunk("fmt ", fmtBody(3, 1, 44100, 32)), data})},
        {"A-law samples", "a.wav", riff({chunk("fmt ", fmtBody(6, 1, 8000, 8)), data})},
        {"extensible float", "a.wav", riff({chunk("fmt ", extensibleFmtBody(2, 44100, 16, true)), data})},
        {"no channels", "a.wav", riff({chunk("fmt ", fmtBody(1, 0, 44100, 16)), data})},
        {"three channels", "a.wav", riff({chunk("fmt ", fmtBody(1, 3, 44100, 16)), data})},
        {"24-bit samples", "a.wav", riff({chunk("fmt ", fmtBody(1, 2, 44100, 24)), data})},
        {"4-bit samples", "a.wav", riff({chunk("fmt ", fmtBody(1, 1, 44100, 4)), data})},
        {"sample rate 0", "a.wav", riff({chunk("fmt ", fmtBody(1, 2, 0, 16)), data})},
        {"chunk size past the end before the data", "a.wav",
         riff({fmt, chunkClaiming("LIST", 0x7FFFFFF0, {1, 2, 3, 4})})},
        {".wav holding Ogg Vorbis data", "tone.wav", tone},
        {".ogg holding WAV data", "tone.ogg", wavFile(2, 22050, 16, s)},
        {".ogg holding garbage after the capture pattern", "x.ogg", {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9}},
        {"three-channel Ogg Vorbis", "three.ogg", threeChannelOgg},
        {"name without an extension", "tone", wavFile(2, 22050, 16, s)},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        SoundDecoder decoder;
        EXPECT_FALSE(decoder.open(path.c_str()));
        // A refused file leaves a decoder that can still be used: it is closed, has an error text,
        // and reads give an empty block.
        EXPECT_FALSE(decoder.isOpen());
        EXPECT_STRNE(decoder.error(), "");
        EXPECT_TRUE(readFrames(decoder, -1).empty());
    }
    SoundDecoder decoder;
    EXPECT_FALSE(decoder.open(dir.file("missing.wav").c_str()));
    EXPECT_FALSE(decoder.open(nullptr));

    // A pipe or a folder named like music is no sound file; the pipe must not leave the
    // decoder waiting for a writer (the alarm ends the test should it wait after all).
    ASSERT_EQ(mkfifo(dir.file("Music.ogg").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.wav").c_str(), 0700), 0);
    alarm(20);
    // The checks in this loop are EXPECTs, which do not leave the test, so the alarm is always
    // cancelled after it.
    for (const char* name : {"Music.ogg", "folder.wav"}) {
        EXPECT_FALSE(decoder.open(dir.file(name).c_str())) << name;
        EXPECT_STREQ(decoder.error(), "not a regular file") << name;
    }
    // Without this the alarm would still be pending and could end the process during a later test.
    alarm(0);
}

TEST(SoundDecoderOgg, DecodesExactlyWhatVorbisfileDecodes)
{
    struct Case {
        const char* name;
        int channels;
        int sampleRate;
    };
    // The mixed spellings of the extension must all select the Ogg reader.
    const Case cases[] = {{"tone.ogg", 1, 22050}, {"TONE.OGG", 2, 44100}, {"Tone.oGg", 2, 32000}};
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = c.sampleRate / 2;
        std::vector<double> hz = {440.0, 660.0};
        // Cuts the list to one frequency per channel: mono keeps 440 Hz alone. Beyond two channels
        // resize would add tones of 0 Hz.
        hz.resize(c.channels);
        const std::vector<int16_t> tone = sineTone(frames, c.sampleRate, hz);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writeFile(path, oggFile(tone, c.channels, c.sampleRate)));

        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str())) << decoder.error();
        EXPECT_EQ(decoder.kind, SoundDecoder::KIND_OGG);
        EXPECT_EQ(decoder.channels, c.channels);
        EXPECT_EQ(decoder.sampleRate, c.sampleRate);
        EXPECT_EQ(decoder.bytesPerSample, 2);
        const std::vector<uint8_t> pcm = readFrames(decoder, -1);
        EXPECT_EQ(pcm, oggBytesToPcm(referenceOggDecode(path)));
        // Has to be an ASSERT, since the loop below reads two bytes of pcm for each sample of
        // tone.
        ASSERT_EQ(pcm.size(), tone.size() * 2);

        // Lossy, but a plain tone comes back close to what went in.
        double error = 0.0, signal = 0.0;
        for (size_t i = 0; i < tone.size(); ++i) {
            // Puts the low byte first, then narrows to get the sign back: 0xFF, 0xFF gives 65535
            // as an int and -1 as int16_t.
            const int16_t decoded = static_cast<int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
            // One factor is made double before multiplying, because the square of a difference
            // near 65535 does not fit an int.
            error += double(decoded - tone[i]) * (decoded - tone[i]);
            signal += double(tone[i]) * tone[i];
        }
        // Compares energies: the squared error summed over the tone must stay below one percent of
        // the tone's own.
        EXPECT_LT(error / signal, 0.01);
    }
}

TEST(SoundDecoder, ReadsOfAnySizeJoinUpAcrossBlocks)
{
    ScratchDir dir;
    const std::vector<uint8_t> samples = patternBytes(70000 * 4);  // 4.3 blocks of 64 KiB
    const std::string wavPath = dir.file("long.wav");
    ASSERT_TRUE(writeFile(wavPath, wavFile(2, 44100, 16, samples)));
    const std::string oggPath = dir.file("long.ogg");
    ASSERT_TRUE(writeFile(oggPath, oggFile(sineTone(70000, 44100, {440.0, 880.0}), 2, 44100)));
    const std::vector<uint8_t> oggSamples = oggBytesToPcm(referenceOggDecode(oggPath));

    // At 4 bytes a frame, 16384 frames are exactly 64 KiB and 16383 just miss it; 0 must give
    // nothing without ending the sound. The first seven reads take 52778 frames, so the last asks
    // for 33333 and gets the remaining 17222.
    const int sizes[] = {1, 7, 16384, 20000, 3, 0, 16383, 33333};
    for (const auto& file : {std::make_pair(wavPath, samples), std::make_pair(oggPath, oggSamples)}) {
        SCOPED_TRACE(file.first);
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(file.first.c_str()));
        std::vector<uint8_t> joined;
        for (int i = 0; joined.size() < file.second.size(); ++i) {
            const int frames = sizes[i % 8];
            const size_t left = file.second.size() - joined.size();
            const std::vector<uint8_t> part = readFrames(decoder, frames);
            // A short read is allowed only at the end. As an ASSERT it also ends the loop if the
            // decoder stops delivering, which would otherwise never fill joined.
            ASSERT_EQ(part.size(), std::min<size_t>(left, size_t(frames) * 4));
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, file.second);
        EXPECT_TRUE(readFrames(decoder, 100).empty());

        // A whole-rest read after a partial one hands out exactly the rest.
        SoundDecoder again;
        ASSERT_TRUE(again.open(file.first.c_str()));
        // 12345 frames are 49380 bytes, which ends inside the first 64 KiB, so the second read has
        // to begin with bytes already decoded but not yet taken.
        std::vector<uint8_t> head = readFrames(again, 12345);
        const std::vector<uint8_t> rest = readFrames(again, -1);
        head.insert(head.end(), rest.begin(), rest.end());
        EXPECT_EQ(head, file.second);
    }
}

TEST(SoundDecoder, RewindStartsAgainFromTheFirstSample)
{
    ScratchDir dir;
    const std::string wavPath = dir.file("a.wav");
    const std::vector<uint8_t> samples = patternBytes(20000 * 2);
    // The LIST chunk moves the samples to byte 54 (12 + 24 + 10 + 8), so a rewind to a fixed
    // 44-byte header would start in the wrong place.
    ASSERT_TRUE(writeFile(
        wavPath, riff({chunk("fmt ", fmtBody(1, 1, 11025, 16)), chunk("LIST", {1, 2}), chunk("data", samples)})));
    const std::string oggPath = dir.file("a.ogg");
    ASSERT_TRUE(writeFile(oggPath, oggFile(sineTone(20000, 44100, {300.0}), 1, 44100)));
    const std::vector<uint8_t> oggSamples = oggBytesToPcm(referenceOggDecode(oggPath));

    for (const auto& file : {std::make_pair(wavPath, samples), std::make_pair(oggPath, oggSamples)}) {
        SCOPED_TRACE(file.first);
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(file.first.c_str()));
        readFrames(decoder, 5000);
        // The bytes buffered past frame 5000 must be dropped as well, or they would come out ahead
        // of the first sample.
        decoder.rewind();
        EXPECT_EQ(readFrames(decoder, -1), file.second);
        decoder.rewind();  // from the end of the file
        // Both files are 16-bit mono, so 7 frames are 14 bytes.
        EXPECT_EQ(readFrames(decoder, 7), std::vector<uint8_t>(file.second.begin(), file.second.begin() + 14));
    }
}

TEST(SoundDecoder, RewindOfAFileThatChangedGivesNothing)
{
    ScratchDir dir;
    const std::string path = dir.file("a.wav");
    const std::vector<uint8_t> samples = patternBytes(4000);
    ASSERT_TRUE(writeFile(path, wavFile(2, 22050, 16, samples)));
    SoundDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str()));
    readFrames(decoder, 10);

    // Another layout cannot continue buffers already made in the old one.
    ASSERT_TRUE(writeFile(path, wavFile(1, 22050, 8, samples)));
    // The rewind has to notice the new content, now mono with 8 bits, and it closes the decoder
    // instead of changing its format.
    decoder.rewind();
    EXPECT_FALSE(decoder.isOpen());
    EXPECT_TRUE(readFrames(decoder, 100).empty());

    std::remove(path.c_str());
    // With the file gone and the decoder already closed, a rewind must still be harmless and the
    // read after it empty.
    decoder.rewind();
    EXPECT_TRUE(readFrames(decoder, -1).empty());

    // Back in its old format, the file plays again.
    ASSERT_TRUE(writeFile(path, wavFile(2, 22050, 16, samples)));
    // This works only if the path and the format of the first open outlast the two failed rewinds.
    decoder.rewind();
    EXPECT_EQ(readFrames(decoder, -1), samples);
}

TEST(SoundDecoderOgg, DamagedStreamsDecodeWhatCanBeRead)
{
    const int frames = 88200;
    const std::vector<int16_t> stereo = sineTone(frames, 44100, {440.0, 660.0});
    const std::vector<uint8_t> whole = oggFile(stereo, 2, 44100);
    const std::vector<uint8_t> holed = oggFile(stereo, 2, 44100, 8);
    // The cut falls at half the byte count, wherever that lies, so the last page may be
    // incomplete.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    std::vector<uint8_t> chained = whole;
    const std::vector<uint8_t> secondLink = oggFile(sineTone(22050, 44100, {500.0, 500.0}), 2, 44100);
    chained.insert(chained.end(), secondLink.begin(), secondLink.end());
    std::vector<uint8_t> changing = whole;
    const std::vector<uint8_t> monoLink = oggFile(sineTone(22050, 44100, {500.0}), 1, 44100);
    changing.insert(changing.end(), monoLink.begin(), monoLink.end());

    // Where vorbisfile itself reads the file through, the decoder must hand out the same.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Bounds in stereo frames, both inclusive. With a page missing they are 88200 - 24576 =
        // 63624 and 88199, so some sound must be lost but not more than that; the two joined links
        // may differ from 110250 by 1024 either way.
        int minFrames, maxFrames;
        bool likeVorbisfile;
    };
    const Case cases[] = {
        // A missing page is skipped: decoding goes on after the hole.
        {"a page missing in the middle", holed, frames - 3 * 8192, frames - 1, true},
        {"cut in half", cut, 1, frames - 1, true},
        {"two links of one format", chained, frames + 22050 - 1024, frames + 22050 + 1024, true},
        // Mono samples after stereo ones would play as noise at the wrong speed.
        {"a link that changes the channel count", changing, frames, frames, false},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("damaged.ogg");
        ASSERT_TRUE(writeFile(path, c.bytes));
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str()));
        const std::vector<uint8_t> pcm = readFrames(decoder, -1);
        // Divides by 4 for 16-bit stereo. Mono bytes handed out after a change of format would
        // raise this count above the exact 88200 that case demands.
        const int decoded = static_cast<int>(pcm.size() / 4);
        EXPECT_GE(decoded, c.minFrames);
        EXPECT_LE(decoded, c.maxFrames);
        // The changing file is left out because vorbisfile goes on into the mono link, where the
        // decoder has to stop.
        if (c.likeVorbisfile) {
            EXPECT_EQ(pcm, oggBytesToPcm(referenceOggDecode(path)));
        }
        EXPECT_TRUE(readFrames(decoder, -1).empty());
    }
}

TEST(SoundDecoderSeek, ReadsGoOnFromTheFrameAtTheTime)
{
    ScratchDir dir;
    // WAV: 1000 distinct frames of 16-bit stereo at 1000 Hz, so frame k is at k ms.
    const std::vector<uint8_t> pcm = patternBytes(4000);
    const std::string wav = dir.file("pattern.wav");
    ASSERT_TRUE(writeFile(wav, wavFile(2, 1000, 16, pcm)));
    // Ogg: a tone at 8 kHz, compared with vorbisfile's own decoding of the whole file.
    const std::string ogg = dir.file("tone.ogg");
    ASSERT_TRUE(writeFile(ogg, oggFile(sineTone(16000, 8000, {TONE_HZ}), 1, 8000)));
    const std::vector<uint8_t> oggPcm = oggBytesToPcm(referenceOggDecode(ogg));
    // 16000 mono frames of 2 bytes, two seconds in all. The ranges cut from this buffer below rely
    // on no frame being missing.
    ASSERT_EQ(oggPcm.size(), 32000u);

    // Points at the strings and buffers above instead of copying them; frameBytes and rate turn a
    // time into a byte offset.
    const struct {
        const std::string* file;
        const std::vector<uint8_t>* whole;
        int frameBytes, rate;
    } files[] = {{&wav, &pcm, 4, 1000}, {&ogg, &oggPcm, 2, 8000}};
    for (const auto& f : files) {
        SoundDecoder d;
        ASSERT_TRUE(d.open(f.file->c_str()));
        readFrames(d, 300);  // somewhere in the middle, with bytes left in the FIFO
        // One decoder takes all these jumps in turn, so each starts where the last read stopped.
        // In the WAV file the read at 0.25 s ends at frame 300 and the next seek goes back to
        // frame 100. A negative time means the start.
        for (const double seconds : {0.25, 0.1, 0.0, -3.0, 0.999}) {
            SCOPED_TRACE(*f.file + " at " + std::to_string(seconds));
            ASSERT_TRUE(d.seek(seconds));
            // The time is clamped before the cast, since converting a negative double to size_t is
            // undefined. At 0.25 s this gives frame 250 of the WAV file and 2000 of the Ogg file.
            const size_t frame = static_cast<size_t>((seconds > 0 ? seconds : 0) * f.rate);
            const size_t begin = frame * f.frameBytes;
            // Matters at 0.999 s in the WAV file: frame 999 is the last, so the range is bytes
            // 3996 to 4000 and only one of the 50 frames comes.
            const size_t end = std::min(f.whole->size(), begin + 50 * f.frameBytes);
            EXPECT_EQ(readFrames(d, 50), std::vector<uint8_t>(f.whole->begin() + begin, f.whole->begin() + end));
        }
        // Moving past the end counts as success; only the read shows that nothing is there. The
        // next seek proves that the decoder is not stuck at its end.
        ASSERT_TRUE(d.seek(10));  // past the end: nothing more
        EXPECT_TRUE(readFrames(d, 50).empty());
        ASSERT_TRUE(d.seek(0));  // and back
        EXPECT_EQ(readFrames(d, 2), std::vector<uint8_t>(f.whole->begin(), f.whole->begin() + 2 * f.frameBytes));
    }

    SoundDecoder never;
    EXPECT_FALSE(never.seek(1));  // no file: nothing to move in
}
