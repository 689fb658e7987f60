// BatchShow: what the unattended runs need of the program they run, beyond the application
// they hook into (GraphicsApp: options, context, clock, captures, exit status) — the frame
// drawn last, the timeline's phases, the music, whether the content loaded, the draw path, the
// fog distance's source and what the self-check's pictures must show. The program implements it; the batch tools never
// see the program's own class.
#pragma once

#include <vector>

#include "batch/timeline_phases.h"

struct PictureCheck;

class BatchShow {
public:
    virtual ~BatchShow() = default;

    // The timeline time of the frame drawn last, and whether that frame started the timeline
    // over (its time is 0 again after it).
    virtual float drawnTime() const = 0;
    virtual bool restartedSequence() const = 0;
    // The phases reports group frames by.
    virtual const TimelinePhases& phases() const = 0;
    // The music the timeline plays, a file in the program's folder (an export writes it with
    // the frames); null when it has none.
    virtual const char* musicFile() const = 0;
    // Whether a content file was missing or rejected at start or by the last load.
    virtual bool hasContentErrors() const = 0;
    // How the scene reaches GL in this context, for reports ("batched", "immediate").
    virtual const char* drawPathName() const = 0;
    // Where the fog passes take a pixel's distance from in this context, for reports
    // ("program", "texture").
    virtual const char* fogDistanceName() const = 0;
    // The self-check (--validate): what the pictures must show and when.
    virtual const std::vector<PictureCheck>& pictureChecks() const = 0;
};
