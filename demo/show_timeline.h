// The show's timeline as data: every cue of the 112-second sequence, the phases reports and
// checks group frames by, and for each stretch of the show which polygons, fog volumes and
// particle emitters are drawn, by name. The show, the command line's range, the self-check and
// the content generator read it; no other place writes a time of the show.
#pragma once

#include "batch/timeline_phases.h"

namespace timeline {

// --- cues, in seconds of show time ---

constexpr float FIRE_STARTS = 20;  // the fire pit erupts (emitter ERUPTION burns from here)
constexpr float HALL = 68;         // the white hall with its column of light
constexpr float SKY = 80;          // the first flash peaks: the sky scene, then the sky box and the waves
constexpr float CREDITS = 107;     // the second flash peaks into white, fading to black with the credits
constexpr float END = 112;         // time and music start over

// The white flashes: each rises linearly to its peak and falls after it, over a second each way.
constexpr float FLASH_HALF_WIDTH = 1;
constexpr float FLASH_GAIN = 1.5f;  // the flash's brightness at its peak, in colour units
constexpr float FIRST_FLASH_BEGINS = SKY - FLASH_HALF_WIDTH;
constexpr float FIRST_FLASH_ENDS = SKY + FLASH_HALF_WIDTH;
constexpr float SECOND_FLASH_BEGINS = CREDITS - FLASH_HALF_WIDTH;

// --- phases: what reports, plots and checks group frames by ---

constexpr TimelinePhase PHASE_LIST[] = {
    {"cavern", 0},
    {"hall", HALL},
    {"flash", FIRST_FLASH_BEGINS},
    {"sky", FIRST_FLASH_ENDS},
    {"credits", SECOND_FLASH_BEGINS},
};
constexpr int PHASE_COUNT = sizeof PHASE_LIST / sizeof PHASE_LIST[0];
constexpr TimelinePhases PHASES{PHASE_LIST, PHASE_COUNT};

// --- what each stretch of the show draws ---

// The fog volumes, in the order the show creates them.
enum FogVolumeName { RED_DOME, LAVA_HAZE, LIGHT_COLUMN, SKY_SPHERE, FOG_VOLUME_COUNT };
// The particle emitters, in the order the show creates them.
enum EmitterName {
    ERUPTION,
    BRAZIER_EAST,
    BRAZIER_MIDDLE,
    BRAZIER_WALL,
    VENT,
    TORCH_SOUTH,
    TORCH_NORTH,
    SKY_PLUME,
    EMITTER_COUNT
};
// The polygon sets: the level file's and the sky file's.
enum class PolygonSet { Level, Sky };

// From first to last, both drawn.
template <typename Name>
struct NameRange {
    Name first, last;
    constexpr bool holds(int name) const { return name >= first && name <= last; }
};

struct Stretch {
    float start;  // until the next stretch's start
    PolygonSet polygons;
    NameRange<FogVolumeName> volumes;
    NameRange<EmitterName> emitters;
};

constexpr Stretch STRETCHES[] = {
    {0, PolygonSet::Level, {RED_DOME, LAVA_HAZE}, {ERUPTION, TORCH_NORTH}},
    {HALL, PolygonSet::Level, {LIGHT_COLUMN, LIGHT_COLUMN}, {TORCH_SOUTH, TORCH_NORTH}},
    {SKY, PolygonSet::Sky, {SKY_SPHERE, SKY_SPHERE}, {SKY_PLUME, SKY_PLUME}},
};

// The stretch the show at time t draws.
constexpr const Stretch& stretchAt(float t)
{
    int k = 0;
    while (k + 1 < static_cast<int>(sizeof STRETCHES / sizeof STRETCHES[0]) && t >= STRETCHES[k + 1].start)
        ++k;
    return STRETCHES[k];
}

// Whether the emitter spawns at time t (the eruption waits for its cue within its stretch).
constexpr bool emitterBurns(EmitterName e, float t)
{
    return stretchAt(t).emitters.holds(e) && (e != ERUPTION || t > FIRE_STARTS);
}

// The scene (polygons, fog, particles) is drawn before the credits; the sky box and the waves
// after the peak of the first flash.
constexpr bool drawsScene(float t) { return t < CREDITS; }
constexpr bool drawsSkyBoxAndWaves(float t) { return t > SKY; }
// A white flash covers the frame around each peak; from the second peak on, the picture is
// cleared and the credits fade in over black.
constexpr bool flashes(float t) { return (t > FIRST_FLASH_BEGINS && t < FIRST_FLASH_ENDS) || t > SECOND_FLASH_BEGINS; }
constexpr float flashPeak(float t) { return t > SECOND_FLASH_BEGINS ? CREDITS : SKY; }
constexpr bool clearsColour(float t) { return t >= CREDITS; }
constexpr bool showsCredits(float t) { return t > CREDITS; }

}  // namespace timeline
