// The music's encoding settings (see ogg_writer.h) over the shared Ogg Vorbis encoder.
#include "tools/assetgen/ogg_writer.h"

#include "testing/ogg_vorbis_encoder.h"
#include "testing/whole_file.h"

namespace {

constexpr int STREAM_SERIAL = 0x51554F52;  // fixed, so that output is reproducible
constexpr float QUALITY = 0.5f;            // about 160 kbit/s for stereo at 44.1 kHz

}  // namespace

std::vector<uint8_t> encodeOggVorbis(const StereoTrack& track, const char* artist, const char* title)
{
    fixtures::OggVorbisEncoding encoding;
    encoding.sampleRate = SAMPLE_RATE;
    encoding.quality = QUALITY;
    encoding.serial = STREAM_SERIAL;
    encoding.comments = {{"ARTIST", artist},
                         {"TITLE", title},
                         {"DESCRIPTION", "Soundtrack of the fogdemo sequence, synthesised by assetgen"}};
    const size_t frames = track.left.size() < track.right.size() ? track.left.size() : track.right.size();
    return fixtures::encodeOggVorbis({track.left.data(), track.right.data()}, frames, encoding);
}

bool writeOggVorbis(const StereoTrack& track, const char* artist, const char* title, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodeOggVorbis(track, artist, title);
    return !bytes.empty() && fixtures::writeFile(path, bytes);
}
