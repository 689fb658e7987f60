// The Ogg Vorbis reader (see vorbis_reader.h) on libvorbisfile. The decoder state is kept
// on the C heap and zeroed before each open.
#include "sound/vorbis_reader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>

namespace {

size_t readFile(void* destination, size_t size, size_t count, void* file)
{
    return std::fread(destination, size, count, static_cast<FILE*>(file));
}

int closeFile(void* file) { return std::fclose(static_cast<FILE*>(file)); }

// The file is read front to back as a stream, without seeking: opening a seekable file
// makes vorbisfile map every link of a chain first, and when a later link is damaged that
// mapping fails and leaks the headers of the links before it (libvorbisfile 1.3.7).
// Playback never seeks; each link's headers are read as decoding reaches it.
const ov_callbacks STREAM_CALLBACKS = {readFile, nullptr, closeFile, nullptr};

}  // namespace

VorbisReader::~VorbisReader()
{
    close();
    std::free(state_);
}

bool VorbisReader::open(FILE* file)
{
    close();
    if (!state_) {
        state_ = static_cast<OggVorbis_File*>(std::malloc(sizeof(OggVorbis_File)));
        if (!state_) {
            std::fclose(file);
            return false;
        }
    }
    std::memset(state_, 0, sizeof(OggVorbis_File));
    if (ov_open_callbacks(file, state_, nullptr, 0, STREAM_CALLBACKS) < 0) {
        std::fclose(file);  // a rejected file is handed back by vorbisfile
        return false;
    }
    const vorbis_info* info = ov_info(state_, -1);
    if (!info || info->rate <= 0 || info->rate > 0x7FFFFFFF) {
        ov_clear(state_);  // closes the file, as it now belongs to vorbisfile
        return false;
    }
    open_ = true;
    channels_ = info->channels;
    sampleRate_ = static_cast<int32_t>(info->rate);
    section_ = 0;
    stopped_ = false;
    return true;
}

uint32_t VorbisReader::read(uint8_t* destination, uint32_t length)
{
    if (!open_ || stopped_)
        return 0;
    const int maxChunk = length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length);
    for (;;) {
        int section = 0;
        const long n = ov_read(state_, reinterpret_cast<char*>(destination), maxChunk, 0, 2, 1, &section);
        if (n == OV_HOLE)
            continue;  // a gap or damaged pages: vorbisfile has resynchronised, go on
        if (n <= 0) {
            stopped_ = true;  // the end, or an error that cannot be read past
            return 0;
        }
        if (section != section_) {
            // A chained file may change its format from one link to the next; samples in
            // another layout would play as noise, so such a link ends the stream.
            const vorbis_info* info = ov_info(state_, section);
            if (!info || info->channels != channels_ || info->rate != sampleRate_) {
                stopped_ = true;
                return 0;
            }
            section_ = section;
        }
        return static_cast<uint32_t>(n);
    }
}

void VorbisReader::close()
{
    if (open_)
        ov_clear(state_);
    open_ = false;
}
