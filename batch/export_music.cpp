// Reading a span of the music with the decoder, and the WAV file of an export.
#include "batch/export_music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "batch/output_file.h"
#include "framework/little_endian.h"
#include "sound/sound_decoder.h"

namespace {

// Sample frames decoded per read while skipping to the span's start or reading it.
const int READ_FRAMES = 65536;

// Rounds to the nearest sample frame: 1.5 s at 44100 Hz is 66150. Negative seconds become 0 first,
// since a negative number turned into size_t would be a huge count.
size_t framesFor(double seconds, int rate) { return static_cast<size_t>(std::llround(std::max(0.0, seconds) * rate)); }

}  // namespace

// Decodes from the beginning of the file and throws away what lies before the span. Music that
// ends early is no failure: the span then holds fewer samples than asked, or none, and musicWav
// fills the rest with silence.
bool readMusicSpan(const char* file, double startSeconds, double seconds, MusicSpan& span, std::string& error)
{
    SoundDecoder music;
    if (!music.open(file)) {
        error = music.error();
        return false;
    }
    span.samples.clear();
    span.channels = music.channels;
    span.bytesPerSample = music.bytesPerSample;
    span.sampleRate = music.sampleRate;
    size_t skip = framesFor(startSeconds, music.sampleRate);
    size_t wanted = framesFor(seconds, music.sampleRate);
    const size_t frameBytes = span.frameBytes();
    // A read either skips or keeps, never both. To skip 100000 frames and keep 50000, it discards
    // 65536 and 34464, then keeps 50000. With nothing wanted, nothing is read.
    while (wanted > 0) {
        const size_t ask = skip > 0 ? std::min<size_t>(skip, READ_FRAMES) : std::min<size_t>(wanted, READ_FRAMES);
        uint8_t* pcm = nullptr;
        const int bytes = music.read(&pcm, static_cast<int>(ask));
        // An end or error of the decoder counts as 0 frames, which ends the loop below.
        const size_t got = bytes > 0 ? static_cast<size_t>(bytes) / frameBytes : 0;
        if (skip > 0) {
            skip -= got;
        } else {
            span.samples.insert(span.samples.end(), pcm, pcm + got * frameBytes);
            wanted -= got;
        }
        // Each read hands over a buffer to release, also when its samples were skipped.
        std::free(pcm);
        if (got < ask)
            break;  // the music ended before the span did
    }
    return true;
}

// The file's length follows from the seconds asked, not from the samples held: longer music is
// cut, shorter music padded.
bool musicWav(const MusicSpan& span, double seconds, std::vector<uint8_t>& wav, std::string& error)
{
    using littleendian::appendLE16;
    using littleendian::appendLE32;
    const size_t frameBytes = span.frameBytes();
    const uint64_t bytes = static_cast<uint64_t>(framesFor(seconds, span.sampleRate)) * frameBytes;
    // The RIFF size is a 32-bit field that holds 36 more than the sample bytes, hence the limit. A
    // frame size of 0 means the span has no format.
    if (frameBytes == 0 || bytes > 0xFFFFFFFFull - 36) {
        error = "the music does not fit a WAV file";
        return false;
    }
    wav.clear();
    wav.reserve(44 + bytes);
    const auto appendTag = [&wav](const char* tag) { wav.insert(wav.end(), tag, tag + 4); };
    appendTag("RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
    // chunk's header, then the samples.
    appendLE32(wav, static_cast<uint32_t>(36 + bytes));
    appendTag("WAVE");
    appendTag("fmt ");
    appendLE32(wav, 16);
    appendLE16(wav, 1);  // integer PCM
    appendLE16(wav, static_cast<uint32_t>(span.channels));
    appendLE32(wav, static_cast<uint32_t>(span.sampleRate));
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 4 = 176400.
    appendLE32(wav, static_cast<uint32_t>(span.sampleRate * frameBytes));
    appendLE16(wav, static_cast<uint32_t>(frameBytes));
    appendLE16(wav, static_cast<uint32_t>(span.bytesPerSample * 8));
    appendTag("data");
    appendLE32(wav, static_cast<uint32_t>(bytes));
    const size_t fromMusic = std::min<size_t>(static_cast<size_t>(bytes), span.samples.size());
    wav.insert(wav.end(), span.samples.begin(), span.samples.begin() + static_cast<std::ptrdiff_t>(fromMusic));
    // Silence: 0 for signed 16-bit samples, the mid value 128 for unsigned 8-bit ones.
    wav.resize(44 + bytes, span.bytesPerSample == 1 ? 0x80 : 0x00);
    return true;
}

bool writeMusicWav(const std::string& path, const MusicSpan& span, double seconds, std::string& error)
{
    std::vector<uint8_t> wav;
    // When the WAV cannot be built, no file is written and the error is musicWav's.
    return musicWav(span, seconds, wav, error) && writeOutputFile(path, wav.data(), wav.size(), error);
}
