// Reading the header of a RIFF WAVE file: walks the chunks, takes the sample format from
// "fmt " and leaves the stream at the first byte of the "data" chunk. Only PCM with one
// or two channels of 8 or 16 bits is accepted; everything else is rejected with a reason.
#pragma once

#include <cstdint>
#include <cstdio>

struct WavFormat {
    int32_t channels;
    int32_t sampleRate;
    int32_t bytesPerSample;
    uint32_t dataBytes;  // size claimed by the data chunk; the file may end sooner
};

// True with *format filled and the file positioned at the first sample; false with
// *error set to a short reason (a static text) when the file is not a playable WAV.
bool readWavHeader(FILE* file, WavFormat* format, const char** error);
