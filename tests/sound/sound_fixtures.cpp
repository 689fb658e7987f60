// Sound test fixtures (see sound_fixtures.h): WAV assembly, Ogg Vorbis encoding with
// libvorbisenc, and measurements of captured output.
#include "tests/sound/sound_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include "framework/little_endian.h"
#include "tests/support/test_support.h"

namespace soundtest {

using littleendian::appendLE16;
using littleendian::appendLE32;
using littleendian::putLE32;

std::vector<int16_t> sineTone(int frames, int sampleRate, const std::vector<double>& frequencies, double amplitude)
{
    const size_t channels = frequencies.size();
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (size_t c = 0; c < channels; ++c) {
            const double x = amplitude * std::sin(2.0 * M_PI * frequencies[c] * i / sampleRate);
            samples[i * channels + c] = static_cast<int16_t>(std::lround(x * 32767.0));
        }
    }
    return samples;
}

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        appendLE16(bytes, static_cast<uint16_t>(s));
    return bytes;
}

std::vector<uint8_t> pcm8Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    return bytes;
}

// --- WAV ---

std::vector<uint8_t> chunkClaiming(const char* id, uint32_t size, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out(id, id + 4);
    appendLE32(out, size);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out = chunkClaiming(id, static_cast<uint32_t>(body.size()), body);
    if (body.size() % 2)
        out.push_back(0);
    return out;
}

std::vector<uint8_t> fmtBody(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bits)
{
    std::vector<uint8_t> out;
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
    appendLE16(out, 22);                     // extension size
    appendLE16(out, bits);                   // valid bits
    appendLE32(out, channels == 1 ? 4 : 3);  // speaker mask
    static const uint8_t GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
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
    putLE32(header.data() + 4, static_cast<uint32_t>(header.size() - 8 + dataBytes));
    return testsupport::writeFile(path, header) &&
           truncate(path.c_str(), static_cast<off_t>(header.size() + dataBytes)) == 0;
}

// --- Ogg Vorbis ---

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> oggFile(const std::vector<int16_t>& samples, int channels, int sampleRate, int dropPage)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20240600 + channels * 7 + sampleRate % 1000);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    int audioPage = 0;
    auto emitPage = [&]() {
        if (audioPage++ != dropPage)
            appendPage(out, page);
    };
    const int frames = static_cast<int>(samples.size()) / channels;
    int position = 0;
    int packets = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        const int n = std::min(1024, frames - position);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(position + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, n);
            position += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                endOfStream = endOfStream || packet.e_o_s;
                if (++packets % 4 == 0)
                    while (ogg_stream_flush(&stream, &page))
                        emitPage();
            }
        }
        if (n <= 0 && !endOfStream)
            break;  // the encoder gave no end-of-stream packet; flush what there is
    }
    while (ogg_stream_flush(&stream, &page))
        emitPage();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> referenceOggDecode(const std::string& path)
{
    std::vector<int16_t> samples;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return samples;
    char buffer[4096];
    int section = 0;
    for (;;) {
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == OV_HOLE)
            continue;
        if (n <= 0)
            break;
        const size_t old = samples.size();
        samples.resize(old + n / 2);
        std::memcpy(samples.data() + old, buffer, n);
    }
    ov_clear(&file);
    return samples;
}

// --- captured output ---

bool readCapture(const std::string& path, Capture* capture)
{
    const std::vector<uint8_t> bytes = testsupport::readFile(path);
    auto le16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto le32 = [&](size_t at) { return le16(at) | (le16(at + 2) << 16); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    bool stereo16 = false;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            stereo16 = le16(body + 2) == 2 && le16(body + 14) == 16;
            capture->sampleRate = static_cast<int>(le32(body + 4));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!stereo16)
                return false;
            const size_t end = std::min(bytes.size(), body + size);
            capture->left.clear();
            capture->right.clear();
            for (size_t p = body; p + 4 <= end; p += 4) {
                capture->left.push_back(static_cast<int16_t>(le16(p)) / 32768.0f);
                capture->right.push_back(static_cast<int16_t>(le16(p + 2)) / 32768.0f);
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

std::vector<Burst> findBursts(const std::vector<float>& samples, int sampleRate, float threshold)
{
    const size_t window = 64;
    std::vector<Burst> bursts;
    bool inBurst = false;
    size_t start = 0;
    auto close = [&](size_t end) { bursts.push_back({double(start) / sampleRate, double(end - start) / sampleRate}); };
    for (size_t w = 0; w < samples.size(); w += window) {
        float top = 0.0f;
        for (size_t i = w; i < std::min(samples.size(), w + window); ++i)
            top = std::max(top, std::fabs(samples[i]));
        const bool loud = top > threshold;
        if (loud && !inBurst)
            start = w;
        if (!loud && inBurst)
            close(w);
        inBurst = loud;
    }
    if (inBurst)
        close(samples.size());
    return bursts;
}

double tonePurity(const std::vector<float>& samples, size_t begin, size_t count, double hz, int sampleRate)
{
    double re = 0.0, im = 0.0, energy = 0.0;
    for (size_t i = 0; i < count && begin + i < samples.size(); ++i) {
        const double x = samples[begin + i];
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / sampleRate;
        re += x * std::cos(phase);
        im += x * std::sin(phase);
        energy += x * x;
    }
    if (energy <= 0.0)
        return 0.0;
    return 2.0 * (re * re + im * im) / (static_cast<double>(count) * energy);
}

float periodicError(const std::vector<float>& samples, size_t begin, size_t end, size_t period)
{
    float worst = 0.0f;
    for (size_t n = begin; n < end && n + period < samples.size(); ++n)
        worst = std::max(worst, std::fabs(samples[n] - samples[n + period]));
    return worst;
}

float peak(const std::vector<float>& samples)
{
    float top = 0.0f;
    for (float x : samples)
        top = std::max(top, std::fabs(x));
    return top;
}

}  // namespace soundtest
