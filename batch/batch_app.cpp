// The batch modes in the frame of a GraphicsApp (see batch_app.h): made at init, started at
// load, told of every step of the frame, of the stop signals and of the run's end.
#include "batch/batch_app.h"

#include "app/program_start.h"
#include "batch/batch_modes.h"
#include "batch/picture_checks.h"

namespace {

// Passes the steps of a GraphicsApp's frame on to one BatchModes object, which reads the program's
// state back through BatchShow. beginFrame notes the frame's time and whether it reached the end,
// and the later hooks act on those notes.
const TimelinePhase WHOLE_TIMELINE[] = {{"timeline", 0.0}};
const TimelinePhases ONE_PHASE = {WHOLE_TIMELINE, 1};

}  // namespace

BatchApp::BatchApp() = default;

BatchApp::~BatchApp() { delete batch_; }

bool BatchApp::init()
{
    // Made only once, so a repeated init keeps the progress of the run; this object serves as both
    // the application and the show.
    if (!batch_)
        batch_ = new BatchModes(*this, *this);
    return GraphicsApp::init();
}

bool BatchApp::load() { return !batch_ || batch_->loaded(); }

void BatchApp::beginFrame()
{
    GraphicsApp::beginFrame();
    drawnTime_ = static_cast<float>(time);
    const double end = timelineLength();
    // A length of 0 or less means no end, so such a timeline never counts as restarted.
    reachedEnd_ = end > 0 && time >= end;
}

void BatchApp::sceneFinished()
{
    GraphicsApp::sceneFinished();
    if (batch_)
        batch_->sceneFinished();
}

void BatchApp::finishFrame()
{
    GraphicsApp::finishFrame();
    if (batch_)
        batch_->frameFinished();
}

void BatchApp::uiFinished()
{
    GraphicsApp::uiFinished();
    if (batch_)
        batch_->uiFinished();
}

int BatchApp::ExitInstance()
{
    // runEnded may still finish an open export and raise the exit status, so it precedes the
    // base's ending.
    if (batch_)
        batch_->runEnded();
    return GraphicsApp::ExitInstance();
}

void BatchApp::onStopSignal(int signal)
{
    if (batch_ && options.batch())
        batch_->stop(signal);
    GraphicsApp::onStopSignal(signal);
}

void BatchApp::describeForOverlay(DebugInfo& info)
{
    GraphicsApp::describeForOverlay(info);
    info.drawPath = drawPathName();
    info.fogDistance = fogDistanceName();
    info.showTime = drawnTime();
    const TimelinePhases& list = phases();
    info.phase = list.count > 0 ? list.name(list.at(drawnTime())) : "";
}

const TimelinePhases& BatchApp::phases() const { return ONE_PHASE; }

const std::vector<PictureCheck>& BatchApp::pictureChecks() const
{
    static const std::vector<PictureCheck> none;
    return none;
}

int runBatchProgram(BatchApp& app, int argc, char** argv)
{
    return runProgram(app, argc, argv, BatchModes::checkBeforeStart);
}
