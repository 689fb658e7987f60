// WAV chunks and files (see wav_file.h), little-endian throughout.
#include "testing/wav_file.h"

#include <unistd.h>

#include "framework/little_endian.h"
#include "testing/whole_file.h"

namespace fixtures {

using littleendian::appendLE16;
using littleendian::appendLE32;
using littleendian::putLE32;

// Files are built from the inside out: a format body is wrapped in a chunk, and riff joins
// finished chunks behind the WAVE tag. chunkClaiming writes whatever size it is told, while chunk
// measures the body and pads it. An id must have at least four characters, as exactly four are
// copied without looking for a terminator. Only writeSilentWav touches the disk.
std::vector<uint8_t> chunkClaiming(const char* id, uint32_t size, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out(id, id + 4);
    appendLE32(out, size);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body)
{
    // The size is fixed before the padding: a 3-byte body claims 3 but takes up 4.
    std::vector<uint8_t> out = chunkClaiming(id, static_cast<uint32_t>(body.size()), body);
    if (body.size() % 2)
        out.push_back(0);
    return out;
}

std::vector<uint8_t> fmtBody(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bits)
{
    std::vector<uint8_t> out;
    // Bytes in one frame of all channels: 16-bit stereo gives 2 * 2 = 4, and at 44100 Hz a byte
    // rate of 176400. The division drops any remainder of bits.
    const uint32_t blockAlign = channels * (bits / 8u);
    appendLE16(out, formatTag);
    appendLE16(out, channels);
    appendLE32(out, sampleRate);
    appendLE32(out, sampleRate * blockAlign);
    appendLE16(out, blockAlign);
    appendLE16(out, bits);
    return out;
}

std::vector<uint8_t> extensibleFmtBody(uint16_t channels, uint32_t sampleRate, uint16_t bits, bool floatSubformat)
{
    std::vector<uint8_t> out = fmtBody(0xFFFE, channels, sampleRate, bits);
    // Counts what follows this field: 2 + 4 + 16 bytes.
    appendLE16(out, 22);                     // extension size
    appendLE16(out, bits);                   // valid bits
    appendLE32(out, channels == 1 ? 4 : 3);  // speaker mask
    static const uint8_t GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The format code is the first two bytes of the subformat GUID, and the tail fills it to 16.
    appendLE16(out, floatSubformat ? 3 : 1);
    out.insert(out.end(), GUID_TAIL, GUID_TAIL + 14);
    return out;
}

std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunkClaiming("RIFF", static_cast<uint32_t>(body.size()), body);
}

std::vector<uint8_t> wavFile(int channels, int sampleRate, int bits, const std::vector<uint8_t>& samples)
{
    return riff({chunk("fmt ", fmtBody(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(sampleRate),
                                       static_cast<uint16_t>(bits))),
                 chunk("data", samples)});
}

bool writeSilentWav(const std::string& path, int channels, int sampleRate, uint32_t dataBytes)
{
    std::vector<uint8_t> header = riff(
        {chunk("fmt ", fmtBody(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(sampleRate), 16)),
         chunkClaiming("data", dataBytes, {})});
    // riff counted only the 36 header bytes after its own size field. For 1000 bytes of data the
    // size becomes 44 - 8 + 1000 = 1036.
    putLE32(header.data() + 4, static_cast<uint32_t>(header.size() - 8 + dataBytes));
    // The header has to be written first, because truncate needs an existing file, which it then
    // lengthens with zeros.
    return writeFile(path, header) && truncate(path.c_str(), static_cast<off_t>(header.size() + dataBytes)) == 0;
}

}  // namespace fixtures
