// The instruments of the soundtrack: each renders one note (start, length, pitch,
// velocity) into a stereo bus, from band-limited oscillators, envelopes, resonant
// filters and noise. All randomness comes from per-note seeds, so a note always sounds
// the same.
#pragma once

#include <cstdint>
#include <vector>

enum Instrument {
    INST_PAD,    // warm detuned saws through a slowly moving low-pass
    INST_DRONE,  // dark low sine and saw, the intro's floor
    INST_BASS,   // plucked saw and sub sine
    INST_ARP,    // short pulse plucks
    INST_LEAD,   // singing saw lead with vibrato
    INST_BELL,   // FM bells
    INST_CHOIR,  // vowel-filtered voices
    INST_FLUTE,  // breathy sine lead of the sky theme
    INST_KICK,
    INST_SNARE,
    INST_HAT,
    INST_CRASH,
    INST_SHAKER,
    INST_TOM,
    INST_RISER,  // noise and saw sweeping up into a change of scene
    INST_WIND,   // filtered noise
    INST_BOOM,   // deep impact under the flashes
    INST_COUNT
};

struct Note {
    double start;     // seconds
    double length;    // seconds the key is held (the release follows)
    double pitch;     // MIDI note number (69 = A 440 Hz)
    double velocity;  // 0 … 1
    int instrument;
    double pan;  // -1 left … 1 right
};

struct StereoBus {
    std::vector<float> left, right;
};

constexpr int SAMPLE_RATE = 44100;

// Adds the note to the bus (which must be long enough; samples past its end are dropped).
void renderNote(const Note& note, uint32_t seed, StereoBus& bus);

// Seconds the note sounds after its key is released.
double releaseTime(int instrument);
