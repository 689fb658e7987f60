// The phases of the 112-second show, as the timeline draws them: the red cavern, the white
// hall with its shaft of light, the flash into the sky, the sky scene, and the credits (the
// second flash, the fade to black and the text). Reports and checks group frames by them.
#pragma once

enum class ShowPhase { Cavern, Hall, Flash, Sky, Credits };

constexpr int SHOW_PHASE_COUNT = 5;

// The phase a frame at timeline time t (seconds, 0 … 112) belongs to.
constexpr ShowPhase showPhaseAt(double t)
{
    return t < 68    ? ShowPhase::Cavern
           : t < 79  ? ShowPhase::Hall
           : t < 81  ? ShowPhase::Flash
           : t < 106 ? ShowPhase::Sky
                     : ShowPhase::Credits;
}

// "cavern", "hall", "flash", "sky", "credits".
constexpr const char* showPhaseName(ShowPhase phase)
{
    constexpr const char* NAMES[SHOW_PHASE_COUNT] = {"cavern", "hall", "flash", "sky", "credits"};
    return NAMES[static_cast<int>(phase)];
}
