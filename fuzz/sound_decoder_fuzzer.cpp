// Fuzz target for the sound decoder, WAV or Ogg Vorbis as FUZZ_SOUND_KIND says (0 WAV,
// 1 Ogg). An input that opens must describe a playable format, hand out whole frames only,
// and give the same samples again after a rewind.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "sound/sound_decoder.h"

#ifndef FUZZ_SOUND_KIND
#error "FUZZ_SOUND_KIND selects the decoder"
#endif

namespace {

const char* const FILE_NAMES[2] = {"in.wav", "in.ogg"};

// Reads a first block of 1000 frames, then the rest; returns every byte handed out.
std::vector<uint8_t> readAll(SoundDecoder& decoder)
{
    const int frameBytes = decoder.channels * decoder.bytesPerSample;
    std::vector<uint8_t> all;
    for (int frames : {1000, -1}) {
        uint8_t* block = nullptr;
        const int n = decoder.read(&block, frames);
        FUZZ_CHECK(block != nullptr);
        FUZZ_CHECK(n >= 0 && n % frameBytes == 0);
        if (frames > 0)
            FUZZ_CHECK(n <= frames * frameBytes);
        all.insert(all.end(), block, block + n);
        std::free(block);
    }
    // At the end nothing more comes, and the block handed out is still a block.
    uint8_t* block = nullptr;
    FUZZ_CHECK(decoder.read(&block, 10) == 0 && block != nullptr);
    std::free(block);
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::scratchFile(FILE_NAMES[FUZZ_SOUND_KIND]);
    FUZZ_CHECK(fuzzsupport::writeFile(path, data, size));
    SoundDecoder decoder;
    if (!decoder.open(path.c_str())) {
        FUZZ_CHECK(!decoder.isOpen());
        FUZZ_CHECK(decoder.error() != nullptr && decoder.error()[0] != '\0');
        return 0;
    }
    FUZZ_CHECK(decoder.kind == FUZZ_SOUND_KIND);
    FUZZ_CHECK(decoder.channels == 1 || decoder.channels == 2);
    FUZZ_CHECK(decoder.bytesPerSample == 1 || decoder.bytesPerSample == 2);
    FUZZ_CHECK(decoder.sampleRate > 0);

    const std::vector<uint8_t> first = readAll(decoder);
    decoder.rewind();
    FUZZ_CHECK(decoder.isOpen());
    const std::vector<uint8_t> second = readAll(decoder);
    FUZZ_CHECK(first == second);
    decoder.close();
    return 0;
}
