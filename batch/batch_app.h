// BatchApp: a GraphicsApp with the unattended modes hooked into its frame — a capture at a
// given time (--screenshot-at), the benchmark pass (--benchmark), the export of the timeline
// (--export-frames, --export-video) and the self-check (--validate) — and plain answers to
// what they ask of the program (BatchShow). A program of one's own derives from it instead of
// GraphicsApp to have them all; the show does too, and answers for itself.
#pragma once

#include <vector>

#include "app/graphics_app.h"
#include "batch/batch_show.h"

class BatchModes;

class BatchApp : public GraphicsApp, public BatchShow {
public:
    BatchApp();
    ~BatchApp() override;

    // The batch modes settle this run's options (a fixed step, the scene's size, no sound for
    // an export): a program's init calls this first, before it reads them.
    bool init() override;
    // Starts the batch modes on the loaded scene: a program's load calls this last, and fails
    // when it does (a batch run with content errors, an export that cannot start; the reason
    // is on standard error).
    bool load() override;
    // Notes the frame's timeline time before it is drawn (drawnTime, restartedSequence).
    void beginFrame() override;
    void sceneFinished() override;
    void finishFrame() override;
    void uiFinished() override;
    int ExitInstance() override;
    void onStopSignal(int signal) override;
    // The renderer and scene size, the draw path and fog distance source, and the time and
    // phase of the frame drawn.
    void describeForOverlay(DebugInfo& info) override;

    // --- BatchShow, answered plainly; a program overrides what it knows better ---
    // The time noted by beginFrame.
    float drawnTime() const override { return drawnTime_; }
    // Whether the frame reached the end of the timeline (timelineLength, when it has one):
    // a benchmark or an export without --frames ends there.
    bool restartedSequence() const override { return reachedEnd_; }
    // One phase, "timeline", over the whole of it.
    const TimelinePhases& phases() const override;
    const char* musicFile() const override { return nullptr; }
    bool hasContentErrors() const override { return false; }
    const char* drawPathName() const override { return "immediate"; }
    // No fog passes of the show's.
    const char* fogDistanceName() const override { return "none"; }
    // None: --validate then fails, saying that the program has no self-check.
    const std::vector<PictureCheck>& pictureChecks() const override;

private:
    BatchModes* batch_ = nullptr;
    float drawnTime_ = 0;
    bool reachedEnd_ = false;
};

// runProgram (app/program_start.h) with the batch modes' checks before any window: the
// folders of the requested outputs, ffmpeg for a video.
int runBatchProgram(BatchApp& app, int argc, char** argv);
