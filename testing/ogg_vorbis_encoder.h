// Ogg Vorbis files encoded with libvorbisenc: the demo's music, the sound tests' tones and
// the decoder's fuzz seeds. A fixed stream serial number makes the same samples give the
// same bytes on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct OggVorbisEncoding {
    int sampleRate = 44100;
    // libvorbisenc's variable bit rate quality, -0.1 to 1.
    float quality = 0.4f;
    // The logical stream's serial number.
    int serial = 0;
    // Comment tags and their values, in order.
    std::vector<std::pair<std::string, std::string>> comments;
    // Frames handed to the analysis at a time (0: all at once). It shapes the bytes: the
    // encoder's blocks depend on how the input arrives.
    size_t framesPerWrite = 4096;
    // 0: pages as libogg fills them; N: a page ends after every N audio packets, so even a
    // short file has many.
    int packetsPerPage = 0;
    // >= 0: that audio page (counted from 0 after the header pages) is left out, which
    // leaves a hole in the stream.
    int dropPage = -1;
};

// Encodes channels.size() planar channels of `frames` samples each (floats in -1 to 1);
// empty when libvorbisenc refuses the channel count, rate or quality.
std::vector<uint8_t> encodeOggVorbis(const std::vector<const float*>& channels, size_t frames,
                                     const OggVorbisEncoding& encoding);

}  // namespace fixtures
