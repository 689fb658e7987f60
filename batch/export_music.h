// The music of an exported span of the show: the samples of the music file from the span's start
// time for its length, decoded only as far as the span needs, and written as a WAV file of exactly
// the exported duration (silence fills what the music does not cover).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MusicSpan {
    std::vector<uint8_t> samples;  // interleaved PCM frames as the decoder gives them
    int channels = 0;
    int bytesPerSample = 0;
    int sampleRate = 0;

    size_t frameBytes() const { return static_cast<size_t>(channels) * static_cast<size_t>(bytesPerSample); }
};

// Decodes file from startSeconds for at most seconds. False with the reason in error.
bool readMusicSpan(const char* file, double startSeconds, double seconds, MusicSpan& span, std::string& error);

// Exactly seconds of the span (cut, or filled up with silence) as the bytes of a canonical WAV
// file. False with the reason in error.
bool musicWav(const MusicSpan& span, double seconds, std::vector<uint8_t>& wav, std::string& error);
// The same written as a file.
bool writeMusicWav(const std::string& path, const MusicSpan& span, double seconds, std::string& error);
