// The WAV header reader (see wav_reader.h). Every size comes from the file, so each chunk
// is only trusted as far as the bytes actually read: a short read ends the walk.
#include "sound/wav_reader.h"

#include <cstring>

#include "framework/little_endian.h"

namespace {

const uint16_t FORMAT_PCM = 1;
const uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The sub-format of an extensible header that means integer PCM.
const uint8_t PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const uint32_t BASIC_FMT_BYTES = 16;
const uint32_t EXTENSIBLE_FMT_BYTES = 40;

using littleendian::getLE16;
using littleendian::getLE32;

bool skipBytes(FILE* file, uint64_t n) { return n == 0 || std::fseek(file, static_cast<long>(n), SEEK_CUR) == 0; }

struct FmtChunk {
    bool seen = false;
    bool pcm = false;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

bool readFmtChunk(FILE* file, uint32_t size, FmtChunk* fmt, const char** error)
{
    uint8_t bytes[EXTENSIBLE_FMT_BYTES];
    const uint32_t wanted = size < EXTENSIBLE_FMT_BYTES ? size : EXTENSIBLE_FMT_BYTES;
    if (size < BASIC_FMT_BYTES || std::fread(bytes, 1, wanted, file) != wanted) {
        *error = "WAV format chunk is too short";
        return false;
    }
    const uint16_t tag = getLE16(bytes);
    fmt->seen = true;
    fmt->pcm = tag == FORMAT_PCM || (tag == FORMAT_EXTENSIBLE && wanted == EXTENSIBLE_FMT_BYTES &&
                                     std::memcmp(bytes + 24, PCM_SUBFORMAT, sizeof PCM_SUBFORMAT) == 0);
    fmt->channels = getLE16(bytes + 2);
    fmt->sampleRate = getLE32(bytes + 4);
    fmt->bitsPerSample = getLE16(bytes + 14);
    // Chunks are padded to an even size.
    if (!skipBytes(file, static_cast<uint64_t>(size - wanted) + (size & 1))) {
        *error = "WAV format chunk is cut short";
        return false;
    }
    return true;
}

bool checkFormat(const FmtChunk& fmt, const char** error)
{
    if (!fmt.seen)
        *error = "WAV file has no format chunk before its data";
    else if (!fmt.pcm)
        *error = "WAV file is not PCM";
    else if (fmt.channels < 1 || fmt.channels > 2)
        *error = "only mono and stereo sounds can be played";
    else if (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16)
        *error = "only 8- and 16-bit samples can be played";
    else if (fmt.sampleRate == 0 || fmt.sampleRate > 0x7FFFFFFFu)
        *error = "WAV sample rate is out of range";
    else
        return true;
    return false;
}

}  // namespace

bool readWavHeader(FILE* file, WavFormat* format, const char** error)
{
    uint8_t riff[12];
    if (std::fread(riff, 1, sizeof riff, file) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size is not trusted (streaming writers leave it unset); the walk ends at
    // the data chunk or at the end of the file.
    FmtChunk fmt;
    for (;;) {
        uint8_t header[8];
        if (std::fread(header, 1, sizeof header, file) != sizeof header) {
            *error = "WAV file has no data chunk";
            return false;
        }
        const uint32_t size = getLE32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!readFmtChunk(file, size, &fmt, error))
                return false;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!checkFormat(fmt, error))
                return false;
            format->channels = fmt.channels;
            format->sampleRate = static_cast<int32_t>(fmt.sampleRate);
            format->bytesPerSample = fmt.bitsPerSample / 8;
            format->dataBytes = size;
            return true;
        } else if (!skipBytes(file, static_cast<uint64_t>(size) + (size & 1))) {
            *error = "WAV chunk runs past the end of the file";
            return false;
        }
    }
}
