// The phases of a timeline, as reports and plots group frames by them: each phase runs from
// its start to the next one's start (the last to the timeline's end). The program names its
// own phases; the batch tools only read them.
#pragma once

struct TimelinePhase {
    const char* name;
    double start;  // seconds of timeline time
};

struct TimelinePhases {
    const TimelinePhase* list = nullptr;  // in order of their starts, the first at 0
    int count = 0;

    // The phase a frame at timeline time t belongs to (the first for times before it).
    constexpr int at(double t) const
    {
        int phase = 0;
        while (phase + 1 < count && t >= list[phase + 1].start)
            ++phase;
        return phase;
    }
    constexpr const char* name(int phase) const { return list[phase].name; }
};
