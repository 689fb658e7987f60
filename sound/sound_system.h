// SoundSystem: sound files played through OpenAL on the default output device. Each added
// sound owns one source; it is either decoded whole into one buffer or streamed through two
// buffers that update() refills while the source plays.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"

class SoundDecoder;
// The output device and its context (OpenAL's, defined in sound_system.cpp).
struct SoundOutput;

// Flags of addSound.
constexpr int SoundLoop = 1;    // play again from the start when the end is reached
constexpr int SoundStream = 2;  // decode while playing instead of all at once

// One added sound. Copied by value into the slot table.
struct SoundSlot {
    SoundDecoder* decoder;  // owned
    int32_t format;         // the sample format of the output's buffers
    uint32_t source;        // the output's source; FREE_SOURCE marks a free slot
    uint32_t buffers[2];    // the output's buffers; only buffers[0] for a whole sound
    int32_t current;        // the buffer of a stream that is to be unqueued next
    uint8_t ended;          // a non-looping stream reached the end of its file and is draining
    uint8_t streaming;
    uint8_t looping;
};

class SoundSystem {
public:
    static constexpr uint32_t FREE_SOURCE = static_cast<uint32_t>(-2);
    static constexpr int STREAM_FRAMES = 16384;  // sample frames per stream buffer

    // Opens the default output device. Without one the system stays silent (one line on
    // standard error says so) and every operation below does nothing. With openDevice
    // false (the --no-sound option) it is silent from the start and says nothing.
    explicit SoundSystem(bool openDevice = true);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Adds a WAV or Ogg Vorbis file (".ogg" in any case; any other name is read as WAV)
    // with SoundLoop and SoundStream flags. Returns the sound id, or -1 when the file
    // cannot be played (the reason goes to standard error) or there is no output device.
    // A whole sound keeps at most SoundDecoder::MAX_WHOLE_BYTES; a longer one is cut there,
    // with one line on standard error.
    int addSound(const char* fileName, int flags);
    // Plays a sound from its start, also when it is already playing. False for an id
    // that was not returned by addSound.
    bool play(int id);
    // Call once per frame for a streamed sound: refills one played buffer. False for an
    // unknown id or a sound that is not streamed.
    bool update(int id);
    // The SoundVolume setting, 0 (silent) to 100 (full), applied to everything as the
    // listener gain; values outside are clamped.
    void setVolume(int volume);
    // Moves a sound to seconds from its start (0 for a negative time): a playing or
    // finished sound plays on from there, a paused one stays paused there; past its end a
    // sound is over (a looping stream starts again). False for an unknown id.
    bool seek(int id, double seconds);
    // Pauses a playing sound, or resumes a paused one where it stood. False for an
    // unknown id.
    bool pause(int id, bool paused);

    bool hasDevice() const { return output_ != nullptr; }

private:
    SoundSlot* slotFor(int id);
    int storeSlot(const SoundSlot& slot);
    void releaseSlot(SoundSlot& slot);
    bool loadWhole(SoundSlot& slot, const char* fileName);
    int fillStreamBuffer(SoundSlot& slot, int index);
    void refillNext(SoundSlot& slot);
    void restartStream(SoundSlot& slot, double seconds = 0);

    SoundOutput* output_ = nullptr;  // null: silent
    GrowArray<SoundSlot> slots_;
};
