// The usual libvorbisenc loop (see ogg_vorbis_encoder.h): analysis buffers in, blocks out,
// packets into Ogg pages.
#include "testing/ogg_vorbis_encoder.h"

#include <cstring>

#include <vorbis/vorbisenc.h>

namespace fixtures {

namespace {

// Encodes planar float samples into an Ogg Vorbis file in memory. encodeOggVorbis sets up the
// library states and writes the header pages, then feeds the input in slices through analyse,
// drains the blocks that are ready and passes their packets to AudioPages, which groups them into
// pages. AudioPages only refers to the stream and the output vector, so both must outlive it.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Audio packets into pages, cut as the encoding asks, leaving out the page it drops.
class AudioPages {
public:
    AudioPages(ogg_stream_state& stream, std::vector<uint8_t>& out, const OggVorbisEncoding& encoding)
        : stream_(stream), out_(out), encoding_(encoding)
    {}

    void addPacket(ogg_packet& packet)
    {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        if (encoding_.packetsPerPage > 0) {
            // With packetsPerPage 3, packets 3, 6 and 9 force a page out and later ones wait for
            // finish(). The flush is repeated because large packets can need more than one page.
            if (++packets_ % encoding_.packetsPerPage == 0)
                while (ogg_stream_flush(&stream_, &page) != 0)
                    add(page);
            return;
        }
        // Gives nothing until libogg has gathered enough for a page, so a packet may add none.
        while (!ended_ && ogg_stream_pageout(&stream_, &page) != 0) {
            add(page);
            ended_ = ogg_page_eos(&page) != 0;
        }
    }

    // Whatever the last packets left in the stream.
    void finish()
    {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            add(page);
    }

private:
    void add(const ogg_page& page)
    {
        // A dropped page is counted too, so just one is left out. libogg has already numbered it,
        // so the sequence numbers in the file skip one; -1 matches no page.
        if (pages_++ != encoding_.dropPage)
            appendPage(out_, page);
    }

    ogg_stream_state& stream_;
    std::vector<uint8_t>& out_;
    const OggVorbisEncoding& encoding_;
    int pages_ = 0;
    int packets_ = 0;
    bool ended_ = false;
};

void analyse(vorbis_dsp_state& dsp, const std::vector<const float*>& channels, size_t at, size_t n)
{
    if (n == 0) {
        vorbis_analysis_wrote(&dsp, 0);  // the end of the input
        return;
    }
    // libvorbis owns this buffer; the samples count as input only once vorbis_analysis_wrote
    // reports them.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t c = 0; c < channels.size(); ++c)
        std::memcpy(buffer[c], channels[c] + at, n * sizeof(float));
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
}

void writeHeaders(vorbis_dsp_state& dsp, vorbis_comment& comment, ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Vorbis requires audio to begin on a fresh page, so the headers are forced out here.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);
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
    writeHeaders(dsp, comment, stream, out);

    AudioPages pages(stream, out, encoding);
    const size_t perWrite = encoding.framesPerWrite > 0 ? encoding.framesPerWrite : frames;
    for (size_t at = 0;;) {
        // 10000 frames at 4096 per write go in as 4096, 4096, 1808 and then 0, the slice that
        // marks the end.
        const size_t n = frames - at < perWrite ? frames - at : perWrite;
        analyse(dsp, channels, at, n);
        at += n;
        // A slice can complete several blocks or none, as the encoder looks ahead before it
        // settles a block's size.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
                pages.addPacket(packet);
        }
        // Tested after the draining, because the end mark is what releases the last blocks.
        if (n == 0)
            break;
    }
    pages.finish();

    // The block and the analysis state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace fixtures
