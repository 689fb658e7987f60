// WAV files assembled chunk by chunk: canonical PCM files, and the odd layouts a reader
// must take or refuse (extra chunks, odd sizes, extensible formats, sizes that claim more
// than the file holds).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// A chunk with its true size, padded to an even length.
std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body);
// A chunk header claiming size, followed by body as it is (no padding).
std::vector<uint8_t> chunkClaiming(const char* id, uint32_t size, const std::vector<uint8_t>& body);
// The 16-byte body of a "fmt " chunk.
std::vector<uint8_t> fmtBody(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bits);
// The 40-byte extensible body; floatSubformat picks IEEE float instead of PCM.
std::vector<uint8_t> extensibleFmtBody(uint16_t channels, uint32_t sampleRate, uint16_t bits, bool floatSubformat);
// "RIFF", the size of the rest, "WAVE", then the chunks.
std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks);
// A canonical PCM file: a 16-byte "fmt " chunk and the "data" chunk (44-byte header).
std::vector<uint8_t> wavFile(int channels, int sampleRate, int bits, const std::vector<uint8_t>& samples);
// A 16-bit PCM file of dataBytes of silence, written sparse (the zeros take no disk), so
// that sounds of any length cost nothing to make.
bool writeSilentWav(const std::string& path, int channels, int sampleRate, uint32_t dataBytes);

}  // namespace fixtures
