// The OpenAL sound system (see sound_system.h): device and context, the slot table, whole
// sounds, and streams that cycle two buffers through the source queue.
#include "sound/sound_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "sound/sound_decoder.h"

// The slots keep OpenAL's names and formats in fixed-size integers of their own.
static_assert(sizeof(ALuint) == sizeof(uint32_t) && sizeof(ALenum) == sizeof(int32_t),
              "OpenAL names and formats fit the slot's fields");

struct SoundOutput {
    ALCdevice* device;
    ALCcontext* context;
};

namespace {

ALenum formatFor(int channels, int bytesPerSample)
{
    // Indexed by channels + 2 * bytes per sample.
    static const ALenum FORMATS[7] = {
        0, 0, 0, AL_FORMAT_MONO8, AL_FORMAT_STEREO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO16};
    if (channels < 1 || channels > 2 || bytesPerSample < 1 || bytesPerSample > 2)
        return 0;
    return FORMATS[channels + 2 * bytesPerSample];
}

ALint sourceValue(ALuint source, ALenum name)
{
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

}  // namespace

SoundSystem::SoundSystem(bool openDevice)
{
    if (!openDevice)
        return;
    // OpenAL Soft reports every back end it fails to open; our own one line says enough.
    // A user who wants its log still gets it by setting the variable.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context && alcMakeContextCurrent(context) != ALC_TRUE) {
        alcDestroyContext(context);
        context = nullptr;
    }
    if (context) {
        output_ = new SoundOutput{device, context};
        return;
    }
    if (device)
        alcCloseDevice(device);
    std::fprintf(stderr, "No audio output device: running without sound\n");
}

SoundSystem::~SoundSystem()
{
    for (int i = slots_.count - 1; i >= 0; --i) {
        if (slots_[i].source != FREE_SOURCE)
            releaseSlot(slots_[i]);
    }
    if (output_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(output_->context);
        alcCloseDevice(output_->device);
        delete output_;
    }
}

// --- slots ---

SoundSlot* SoundSystem::slotFor(int id)
{
    if (id < 0 || id >= slots_.count || slots_[id].source == FREE_SOURCE)
        return nullptr;
    return &slots_[id];
}

int SoundSystem::storeSlot(const SoundSlot& slot)
{
    for (int i = 0; i < slots_.count; ++i) {
        if (slots_[i].source == FREE_SOURCE) {
            slots_[i] = slot;
            return i;
        }
    }
    return slots_.add(slot);
}

// Deleting the source first detaches its buffers, so they can be deleted after it.
void SoundSystem::releaseSlot(SoundSlot& slot)
{
    alDeleteSources(1, &slot.source);
    alDeleteBuffers(slot.streaming ? 2 : 1, slot.buffers);
    slot.decoder->close();
    delete slot.decoder;
    slot.decoder = nullptr;
    slot.source = FREE_SOURCE;
}

int SoundSystem::addSound(const char* fileName, int flags)
{
    if (!output_)
        return -1;
    SoundDecoder* decoder = new SoundDecoder;
    if (!decoder->open(fileName)) {
        std::fprintf(stderr, "Cannot play sound \"%s\": %s\n", fileName ? fileName : "", decoder->error());
        delete decoder;
        return -1;
    }
    SoundSlot slot = {};
    slot.decoder = decoder;
    slot.format = formatFor(decoder->channels, decoder->bytesPerSample);
    slot.streaming = (flags & SoundStream) != 0;
    slot.looping = (flags & SoundLoop) != 0;

    alGetError();  // start from a clean error state
    alGenSources(1, &slot.source);
    if (alGetError() != AL_NO_ERROR) {
        std::fprintf(stderr, "Cannot play sound \"%s\": no more sound sources\n", fileName);
        delete decoder;
        return -1;
    }
    alGenBuffers(slot.streaming ? 2 : 1, slot.buffers);
    bool loaded = alGetError() == AL_NO_ERROR;
    if (loaded && !slot.streaming) {
        loaded = loadWhole(slot, fileName);
    } else if (loaded) {
        fillStreamBuffer(slot, 0);
        fillStreamBuffer(slot, 1);
        slot.current = 0;
    }
    if (!loaded || alGetError() != AL_NO_ERROR) {
        std::fprintf(stderr, "Cannot play sound \"%s\": out of sound memory\n", fileName);
        releaseSlot(slot);
        return -1;
    }
    return storeSlot(slot);
}

// The whole file goes into one buffer. OpenAL keeps its own copy of the samples and the
// file is not needed again, so both the samples and the file are let go at once.
bool SoundSystem::loadWhole(SoundSlot& slot, const char* fileName)
{
    alSourcei(slot.source, AL_LOOPING, slot.looping ? AL_TRUE : AL_FALSE);
    uint8_t* pcm = nullptr;
    bool cut = false;
    const int n = slot.decoder->readWhole(&pcm, &cut);
    if (!pcm)
        return false;
    if (cut) {
        const SoundDecoder& d = *slot.decoder;
        std::fprintf(stderr, "Sound \"%s\" is longer than a whole sound may be: only its first %d s are played\n",
                     fileName, n / (d.channels * d.bytesPerSample * d.sampleRate));
    }
    alBufferData(slot.buffers[0], slot.format, pcm, n, slot.decoder->sampleRate);
    std::free(pcm);
    slot.decoder->close();
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(slot.buffers[0]));
    return true;
}

bool SoundSystem::play(int id)
{
    SoundSlot* slot = slotFor(id);
    if (!slot)
        return false;
    if (slot->streaming) {
        // A stream that still has buffers queued is playing or draining: it starts over.
        if (sourceValue(slot->source, AL_BUFFERS_QUEUED) > 0)
            restartStream(*slot);
        alSourceQueueBuffers(slot->source, 1, &slot->buffers[slot->current]);
        alSourceQueueBuffers(slot->source, 1, &slot->buffers[1 - slot->current]);
    }
    // For a whole sound this alone restarts it from the beginning.
    alSourcePlay(slot->source);
    return true;
}

void SoundSystem::setVolume(int volume)
{
    if (!output_)
        return;
    const int clamped = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    alListenerf(AL_GAIN, static_cast<float>(clamped) / 100.0f);
}

// --- streaming ---

// Decodes the next STREAM_FRAMES frames into buffer index and returns the byte count. A
// looping stream whose last buffer ended exactly at the end of the file would get nothing
// here, and an empty buffer in the queue stops the source, so it reads from the start.
int SoundSystem::fillStreamBuffer(SoundSlot& slot, int index)
{
    assert(slot.streaming && (index == 0 || index == 1) && "fill one of the two buffers of a streaming sound");
    uint8_t* pcm = nullptr;
    int n = slot.decoder->read(&pcm, STREAM_FRAMES);
    if (n == 0 && slot.looping) {
        std::free(pcm);
        slot.decoder->rewind();
        n = slot.decoder->read(&pcm, STREAM_FRAMES);
        if (n == 0)
            slot.ended = true;  // nothing to loop: an empty or vanished file
    }
    alBufferData(slot.buffers[index], slot.format, pcm, n, slot.decoder->sampleRate);
    std::free(pcm);
    return n;
}

// One streaming step: the buffer played out first is unqueued and refilled with what
// follows it in the file. While a finished stream drains, refilled buffers hold the start
// of the file for the next play and stay out of the queue.
void SoundSystem::refillNext(SoundSlot& slot)
{
    assert((slot.current == 0 || slot.current == 1) && "a streaming sound plays one of its two buffers");
    const int c = slot.current;
    alSourceUnqueueBuffers(slot.source, 1, &slot.buffers[c]);
    const bool draining = slot.ended != 0;
    const int n = fillStreamBuffer(slot, c);
    if (draining) {
        if (sourceValue(slot.source, AL_BUFFERS_QUEUED) == 0)
            slot.ended = 0;
    } else {
        alSourceQueueBuffers(slot.source, 1, &slot.buffers[c]);
    }
    slot.current = 1 - c;
    // A short buffer is the end of the file. While draining, the file was already rewound
    // for the next play: a second short read means the file fits in one buffer, and the
    // buffer after it must stay empty rather than hold the file again.
    const int fullBytes = slot.decoder->channels * slot.decoder->bytesPerSample * STREAM_FRAMES;
    if (n < fullBytes && !draining) {
        slot.decoder->rewind();
        if (!slot.looping)
            slot.ended = 1;
    }
}

bool SoundSystem::update(int id)
{
    SoundSlot* slot = slotFor(id);
    if (!slot || !slot->streaming)
        return false;
    const ALint processed = sourceValue(slot->source, AL_BUFFERS_PROCESSED);
    if (processed <= 0)
        return true;
    // A source stops when it plays out its queue before the next refill (a frame slower
    // than a buffer). Unless the stream has ended, both buffers are then refilled in order
    // and the source is started again, so the sound goes on instead of falling silent.
    const bool ranDry = !slot->ended && sourceValue(slot->source, AL_SOURCE_STATE) == AL_STOPPED;
    refillNext(*slot);
    if (ranDry) {
        if (processed > 1)
            refillNext(*slot);
        if (sourceValue(slot->source, AL_BUFFERS_QUEUED) > 0)
            alSourcePlay(slot->source);
    }
    return true;
}

// Back to the first sample (or to seconds): the queue is emptied and both buffers are
// filled afresh.
void SoundSystem::restartStream(SoundSlot& slot, double seconds)
{
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    if (seconds > 0)
        slot.decoder->seek(seconds);
    else
        slot.decoder->rewind();
    slot.ended = 0;
    fillStreamBuffer(slot, 0);
    fillStreamBuffer(slot, 1);
    slot.current = 0;
}

// --- seeking and pausing ---

bool SoundSystem::seek(int id, double seconds)
{
    SoundSlot* slot = slotFor(id);
    if (!slot)
        return false;
    const ALint state = sourceValue(slot->source, AL_SOURCE_STATE);
    if (slot->streaming) {
        restartStream(*slot, seconds);
        alSourceQueueBuffers(slot->source, 1, &slot->buffers[slot->current]);
        alSourceQueueBuffers(slot->source, 1, &slot->buffers[1 - slot->current]);
        alSourcePlay(slot->source);
        if (state == AL_PAUSED)
            alSourcePause(slot->source);
        return true;
    }
    ALint bytes = 0, channels = 0, bits = 0, rate = 0;
    alGetBufferi(slot->buffers[0], AL_SIZE, &bytes);
    alGetBufferi(slot->buffers[0], AL_CHANNELS, &channels);
    alGetBufferi(slot->buffers[0], AL_BITS, &bits);
    alGetBufferi(slot->buffers[0], AL_FREQUENCY, &rate);
    const double frameBytes = static_cast<double>(channels) * bits / 8;
    const double length = frameBytes > 0 && rate > 0 ? bytes / frameBytes / rate : 0;
    if (seconds >= length) {
        alSourceStop(slot->source);
        return true;
    }
    // A source that is not playing takes the offset when it starts.
    alSourcef(slot->source, AL_SEC_OFFSET, static_cast<float>(seconds > 0 ? seconds : 0));
    if (state != AL_PLAYING && state != AL_PAUSED)
        alSourcePlay(slot->source);
    return true;
}

bool SoundSystem::pause(int id, bool paused)
{
    SoundSlot* slot = slotFor(id);
    if (!slot)
        return false;
    const ALint state = sourceValue(slot->source, AL_SOURCE_STATE);
    if (paused && state == AL_PLAYING)
        alSourcePause(slot->source);
    else if (!paused && state == AL_PAUSED)
        alSourcePlay(slot->source);
    return true;
}
