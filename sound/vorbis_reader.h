// VorbisReader: an Ogg Vorbis stream decoded by libvorbisfile into 16-bit little-endian
// signed PCM. Gaps in the stream are skipped; a decoding error ends the stream as if the
// file ended there. The vorbisfile state stays out of this header.
#pragma once

#include <cstdint>
#include <cstdio>

struct OggVorbis_File;

class VorbisReader {
public:
    VorbisReader() = default;
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;
    ~VorbisReader();

    // Takes over the file: close() closes it, and so does a failed open (a file that is
    // not Ogg Vorbis).
    bool open(FILE* file);
    // Up to length bytes of whole sample frames; 0 at the end of the stream.
    uint32_t read(uint8_t* destination, uint32_t length);
    void close();

    bool isOpen() const { return open_; }
    int32_t channels() const { return channels_; }
    int32_t sampleRate() const { return sampleRate_; }

private:
    OggVorbis_File* state_ = nullptr;
    bool open_ = false;
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int section_ = 0;       // the link of the chain being decoded
    bool stopped_ = false;  // the stream ended; later reads give nothing until reopened
};
