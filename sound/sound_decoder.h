// SoundDecoder: one open sound file, WAV or Ogg Vorbis by its name, decoded on demand into
// blocks of PCM frames. Decoded bytes wait in a FIFO of 64 KiB blocks, so a whole file can
// be read in one call without knowing its length.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sound/pcm_fifo.h"
#include "sound/vorbis_reader.h"

class SoundDecoder {
public:
    static constexpr int32_t KIND_WAV = 0;
    static constexpr int32_t KIND_OGG = 1;

    int32_t bytesPerSample = 0;  // 1 (unsigned) or 2 (signed little-endian)
    int32_t channels = 0;        // 1 or 2, interleaved
    int32_t sampleRate = 0;      // Hz
    int32_t kind = KIND_WAV;

    SoundDecoder() = default;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    ~SoundDecoder();

    // A name ending in ".ogg" in any case is read as Ogg Vorbis, any other as WAV. False when
    // the name has no '.', the file cannot be opened, is not a regular file or is not a
    // playable sound (error()).
    bool open(const char* fileName);
    // Hands out up to frames whole sample frames (frames < 0: the rest of the file, at most
    // the 2 GiB a sound buffer can hold) in a new malloc block that the caller frees, also
    // when nothing is left. Returns the byte count; fewer than asked means the file ended.
    int read(uint8_t** out, int frames);
    // The most a whole sound holds: 32 MiB of samples, over three minutes of CD-quality
    // stereo (the show needs 112 s). A small file may decode to hours of sound.
    static constexpr uint32_t MAX_WHOLE_BYTES = 32u << 20;
    // Reads the rest of the file like read(-1), but at most MAX_WHOLE_BYTES; *cut (when
    // given) tells whether the file went on beyond, unread.
    int readWhole(uint8_t** out, bool* cut);
    // Ends decoding, closes the file and drops the decoded bytes not yet handed out.
    void close();
    // Closes and opens the same file again, so the next read starts at its first sample.
    // Should the file meanwhile have become unreadable or changed its format, the decoder
    // stays closed and reads give nothing.
    void rewind();
    // Moves to the sample frame at seconds (0 at a negative time), so that the next read
    // starts there; past the end, reads give nothing. WAV files are moved in place; Ogg
    // files are read as a stream, so they decode up to the time (from where decoding stands
    // when the time lies ahead, else from the start). False when the file is not open
    // (then nothing is read).
    bool seek(double seconds);

    bool isOpen() const { return file_ != nullptr; }
    // Why the last open failed, for messages.
    const char* error() const { return error_; }

private:
    bool openWav();
    bool openOgg();
    uint32_t decode(uint8_t* destination, uint32_t length, bool* eof);
    // Decodes into the FIFO until it holds bytes, the file ends or memory runs out.
    void decodeAhead(uint32_t bytes);
    // Decodes ahead until a whole frame waits in the FIFO or the file ends; true for a frame.
    bool moreFramesFollow();
    bool seekWav(uint64_t byteOffset);

    FILE* file_ = nullptr;  // for Ogg, owned by the Vorbis reader once it is open
    char* path_ = nullptr;  // copy of the name of the last successful open
    VorbisReader vorbis_;
    PcmFifo fifo_;
    uint32_t wavRemaining_ = 0;  // sample bytes left in the WAV data chunk
    long wavDataStart_ = -1;     // where the WAV samples begin in the file (−1: unknown)
    uint32_t wavDataBytes_ = 0;  // size the data chunk claims
    uint64_t oggDecoded_ = 0;    // bytes decoded from an Ogg file since it was opened
    const char* error_ = "";
};
