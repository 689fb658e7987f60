// The usual libvorbisenc loop (see ogg_vorbis_encoder.h): analysis buffers in, blocks out,
// packets into Ogg pages.
#include "testing/ogg_vorbis_encoder.h"

#include <cstring>

#include <vorbis/vorbisenc.h>

namespace fixtures {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The audio pages in order, leaving out the one the encoding drops.
struct AudioPages {
    std::vector<uint8_t>& out;
    int dropPage;
    int count = 0;
    void add(const ogg_page& page)
    {
        if (count++ != dropPage)
            appendPage(out, page);
    }
};

void analyse(vorbis_dsp_state& dsp, const std::vector<const float*>& channels, size_t at, size_t n)
{
    if (n == 0) {
        vorbis_analysis_wrote(&dsp, 0);  // the end of the input
        return;
    }
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t c = 0; c < channels.size(); ++c)
        std::memcpy(buffer[c], channels[c] + at, n * sizeof(float));
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
}

}  // namespace

std::vector<uint8_t> encodeOggVorbis(const std::vector<const float*>& channels, size_t frames,
                                     const OggVorbisEncoding& encoding)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (channels.empty() ||
        vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), encoding.sampleRate, encoding.quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const auto& [tag, value] : encoding.comments)
        vorbis_comment_add_tag(&comment, tag.c_str(), value.c_str());

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, encoding.serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    AudioPages audio{out, encoding.dropPage};
    int packets = 0;
    bool endOfStream = false;
    const size_t perWrite = encoding.framesPerWrite > 0 ? encoding.framesPerWrite : frames;
    size_t at = 0;
    for (;;) {
        const size_t n = frames - at < perWrite ? frames - at : perWrite;
        analyse(dsp, channels, at, n);
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                if (encoding.packetsPerPage > 0) {
                    if (++packets % encoding.packetsPerPage == 0)
                        while (ogg_stream_flush(&stream, &page) != 0)
                            audio.add(page);
                    continue;
                }
                while (!endOfStream && ogg_stream_pageout(&stream, &page) != 0) {
                    audio.add(page);
                    endOfStream = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0)
            break;
    }
    // Whatever the last packets left in the stream.
    while (ogg_stream_flush(&stream, &page) != 0)
        audio.add(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace fixtures
