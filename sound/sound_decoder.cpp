// The sound file decoder (see sound_decoder.h): file kinds by extension, the read loop that
// fills the block FIFO, and re-opening for rewinds.
#include "sound/sound_decoder.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "framework/regular_file.h"
#include "sound/wav_reader.h"

namespace {

// The largest byte count one read hands out: what a signed 32-bit buffer size can take.
const uint32_t MAX_READ_BYTES = 0x7FFFFFFF;

char* copyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

SoundDecoder::~SoundDecoder()
{
    close();
    std::free(path_);
}

bool SoundDecoder::open(const char* fileName)
{
    close();
    if (!fileName) {
        error_ = "no file name";
        return false;
    }
    const char* dot = std::strrchr(fileName, '.');
    if (!dot) {
        error_ = "the file name has no extension";
        return false;
    }
    OpenResult opened;
    file_ = openRegularStream(fileName, &opened);
    if (!file_) {
        // A pipe or device in place of the sound would stall the reader: refused at once.
        error_ = opened == OpenResult::NOT_REGULAR ? "not a regular file" : "the file cannot be opened";
        return false;
    }
    const bool ok = strcasecmp(dot, ".ogg") == 0 ? openOgg() : openWav();
    if (!ok)
        return false;
    if (fileName != path_) {
        char* copy = copyText(fileName);
        std::free(path_);
        path_ = copy;
    }
    return true;
}

bool SoundDecoder::openWav()
{
    WavFormat format;
    if (!readWavHeader(file_, &format, &error_)) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    channels = format.channels;
    sampleRate = format.sampleRate;
    bytesPerSample = format.bytesPerSample;
    kind = KIND_WAV;
    wavRemaining_ = format.dataBytes;
    wavDataBytes_ = format.dataBytes;
    wavDataStart_ = std::ftell(file_);
    return true;
}

bool SoundDecoder::openOgg()
{
    if (!vorbis_.open(file_)) {
        file_ = nullptr;  // closed by the reader
        error_ = "not an Ogg Vorbis file";
        return false;
    }
    if (vorbis_.channels() < 1 || vorbis_.channels() > 2) {
        vorbis_.close();
        file_ = nullptr;
        error_ = "only mono and stereo sounds can be played";
        return false;
    }
    channels = vorbis_.channels();
    sampleRate = vorbis_.sampleRate();
    bytesPerSample = 2;
    kind = KIND_OGG;
    return true;
}

uint32_t SoundDecoder::decode(uint8_t* destination, uint32_t length, bool* eof)
{
    if (kind == KIND_OGG) {
        const uint32_t n = vorbis_.read(destination, length);
        if (n == 0)
            *eof = true;
        oggDecoded_ += n;
        return n;
    }
    const uint32_t asked = length < wavRemaining_ ? length : wavRemaining_;
    const uint32_t n = static_cast<uint32_t>(std::fread(destination, 1, asked, file_));
    wavRemaining_ -= n;
    // The data chunk may claim more than the file holds: a short read is its end too.
    if (n < asked || wavRemaining_ == 0)
        *eof = true;
    return n;
}

void SoundDecoder::decodeAhead(uint32_t bytes)
{
    bool eof = file_ == nullptr;
    while (fifo_.buffered < bytes && !eof) {
        uint32_t space = 0;
        uint8_t* destination = fifo_.fillSpace(&space);
        if (!destination)
            break;  // out of memory: what has been decoded so far is all there is
        fifo_.commit(decode(destination, space, &eof));
    }
}

int SoundDecoder::read(uint8_t** out, int frames)
{
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bytesPerSample);
    uint32_t wanted = 0;
    if (frameBytes > 0) {
        const uint32_t limit = MAX_READ_BYTES - MAX_READ_BYTES % frameBytes;
        const uint64_t asked = static_cast<uint64_t>(frames) * frameBytes;
        wanted = frames < 0 || asked > limit ? limit : static_cast<uint32_t>(asked);
    }
    decodeAhead(wanted);
    uint32_t result = fifo_.buffered < wanted ? fifo_.buffered : wanted;
    // A file cut inside a frame leaves a partial frame at its end; it is never handed out.
    if (frameBytes > 0)
        result -= result % frameBytes;
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(result > 0 ? result : 1));
    if (!bytes) {
        *out = nullptr;
        return 0;
    }
    fifo_.take(bytes, result);
    *out = bytes;
    return static_cast<int>(result);
}

int SoundDecoder::readWhole(uint8_t** out, bool* cut)
{
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bytesPerSample);
    const int frames = frameBytes > 0 ? static_cast<int>(MAX_WHOLE_BYTES / frameBytes) : 0;
    const int n = read(out, frames);
    if (cut)
        *cut = frameBytes > 0 && static_cast<uint32_t>(n) == static_cast<uint32_t>(frames) * frameBytes &&
               moreFramesFollow();
    return n;
}

bool SoundDecoder::moreFramesFollow()
{
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bytesPerSample);
    decodeAhead(frameBytes);
    return fifo_.buffered >= frameBytes;
}

void SoundDecoder::close()
{
    if (vorbis_.isOpen())
        vorbis_.close();  // closes the file as well
    else if (file_)
        std::fclose(file_);
    file_ = nullptr;
    wavRemaining_ = 0;
    oggDecoded_ = 0;
    fifo_.clear();
}

void SoundDecoder::rewind()
{
    close();
    if (!path_)
        return;
    const int32_t oldChannels = channels, oldBytes = bytesPerSample, oldRate = sampleRate;
    // The blocks already handed out were decoded in the old format; data in another
    // layout cannot follow them.
    if (open(path_) && (channels != oldChannels || bytesPerSample != oldBytes || sampleRate != oldRate)) {
        close();
        channels = oldChannels;
        bytesPerSample = oldBytes;
        sampleRate = oldRate;
    }
}

// --- seeking ---

bool SoundDecoder::seekWav(uint64_t byteOffset)
{
    if (wavDataStart_ < 0)
        return false;
    const uint32_t offset = byteOffset < wavDataBytes_ ? static_cast<uint32_t>(byteOffset) : wavDataBytes_;
    if (fseeko(file_, static_cast<off_t>(wavDataStart_) + static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    fifo_.clear();
    wavRemaining_ = wavDataBytes_ - offset;
    return true;
}

bool SoundDecoder::seek(double seconds)
{
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bytesPerSample);
    const double frames = seconds > 0 && sampleRate > 0 ? seconds * sampleRate : 0.0;
    // Beyond any file's end (a data chunk holds at most 4 GiB) without overflowing.
    const uint64_t offset = frames < 4294967296.0 ? static_cast<uint64_t>(frames) * frameBytes : UINT64_C(1) << 32;
    if (kind == KIND_WAV && file_ && seekWav(offset))
        return true;
    // A stream has no way to jump: what lies before the time is decoded and dropped, from
    // where decoding stands when the time is ahead of it, else from the start.
    uint64_t left = offset;
    if (kind == KIND_OGG && file_ && offset >= oggDecoded_) {
        fifo_.clear();
        left = offset - oggDecoded_;
    } else {
        rewind();
        if (!file_)
            return false;
    }
    uint8_t scratch[16384];
    bool eof = false;
    while (left > 0 && !eof) {
        const uint32_t wanted = left < sizeof scratch ? static_cast<uint32_t>(left) : sizeof scratch;
        const uint32_t n = decode(scratch, wanted, &eof);
        if (n == 0)
            break;
        left -= n;
    }
    return true;
}
