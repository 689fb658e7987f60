// The unattended modes of the program (see batch_modes.h). Each ends the run through the
// main window's close, so settings and resources are released as after a user's close; the
// exit status they ask for goes to the application.
#include "batch/batch_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/graphics_app.h"
#include "batch/batch_show.h"
#include "batch/benchmark_pass.h"
#include "batch/frame_files.h"
#include "batch/output_file.h"
#include "batch/picture_checks.h"
#include "batch/timeline_export.h"
#include "batch/video_encoder.h"
#include "framework/temporary_file.h"
#include "opengl/render_device.h"
#include "platform/frame_window.h"
#include "platform/stop_signals.h"

namespace {

// The self-check's pictures without --size: small, for a quick check.
const int VALIDATE_WIDTH = 320, VALIDATE_HEIGHT = 240;

bool outputFolderExists(const std::string& path, const char* what)
{
    const char* problem = path.empty() ? nullptr : outputFolderProblem(path);
    if (problem)
        std::fprintf(stderr, "fogdemo: cannot write the %s %s: %s\n", what, path.c_str(), problem);
    return problem == nullptr;
}

}  // namespace

int BatchModes::checkBeforeStart(const RunOptions& o)
{
    // The export folder itself is made at start; the folder that is to hold it must exist.
    for (const RunOutput& output : RUN_OUTPUTS)
        if (!outputFolderExists(o.*output.path, output.what))
            return 1;
    // What a run killed before its end left beside the same outputs goes now.
    for (const RunOutput& output : RUN_OUTPUTS) {
        const std::string& path = o.*output.path;
        if (path.empty())
            continue;
        if (output.isFolder)
            removeStaleExportTemporaries(path);
        else
            removeStaleTemporaries(path);
    }
    if (!o.videoFile.empty() && VideoEncoder::findFfmpeg().empty()) {
        std::fprintf(stderr,
                     "fogdemo: --export-video needs ffmpeg on PATH: install Debian's package ffmpeg "
                     "(apt-get install ffmpeg)\n");
        return 1;
    }
    return 0;
}

BatchModes::BatchModes(GraphicsApp& app, const BatchShow& show) : app_(app), show_(show)
{
    RunOptions& o = app_.options;
    // The benchmark, the export and the self-check run the whole timeline at a fixed step.
    if (o.benchmark && o.fixedStep <= 0)
        o.fixedStep = BenchmarkPass::DEFAULT_STEP;
    if (o.exporting())
        o.fixedStep = 1.0 / o.exportFps;
    if (o.validate && o.fixedStep <= 0)
        o.fixedStep = 0.2;  // coarse enough to be quick, fine enough for fire and smoke
    // A benchmark or an export limited to N frames counts them itself (and then reports).
    if ((o.benchmark || o.exporting()) && o.frames >= 0) {
        frameLimit_ = o.frames;
        o.frames = -1;
    }
    // Runs of exact size without --size: the mode's own size, else the default.
    if (o.exactSceneSize() && o.sceneWidth == 0) {
        o.sceneWidth = o.validate ? VALIDATE_WIDTH : DEFAULT_SCENE_WIDTH;
        o.sceneHeight = o.validate ? VALIDATE_HEIGHT : DEFAULT_SCENE_HEIGHT;
    }
    // The export writes the music, the self-check jumps between fixed times and a screenshot
    // run draws one frame: playing it would only hold the device (and, on a machine without
    // one, fill standard error).
    screenshotRun_ = o.screenshotRun();
    if (o.exporting() || o.validate || screenshotRun_)
        o.noSound = true;
    previousDrawnTime_ = static_cast<float>(o.hasStartTime ? o.startTime : 0.0);
}

BatchModes::~BatchModes() = default;

bool BatchModes::loaded()
{
    if (began_)
        return true;  // a later window of the same run (interactive re-creation)
    began_ = true;
    RunOptions& o = app_.options;
    if (o.batch() && show_.hasContentErrors()) {
        // Each file's line and what to do are on standard error already: nothing more to say.
        finished_ = true;
        app_.raiseExitStatus(1);
        return false;
    }
    if (o.validate && show_.pictureChecks().empty()) {
        std::fprintf(stderr, "fogdemo: --validate: this program has no self-check of the picture\n");
        finished_ = true;
        app_.raiseExitStatus(1);
        return false;
    }
    if (o.benchmark || o.exporting() || o.validate || screenshotRun_)
        app_.renderer->setSwapInterval(o.vsync == 1 ? 1 : 0);  // as fast as the machine draws
    if (o.exporting()) {
        export_.reset(new TimelineExport(app_, show_, frameLimit_));
        if (!export_->begin()) {
            export_.reset();
            finished_ = true;
            app_.raiseExitStatus(1);
            return false;
        }
    }
    // The show at T drawn as it is: the particles settle to T at their first update, as after
    // a seek, so one frame at T is the picture a run arriving there shows.
    if (screenshotRun_)
        app_.setNextFrameTime(o.screenshotTime);
    if (o.benchmark) {
        benchmark_.reset(new BenchmarkPass(app_, show_, frameLimit_));
        benchmark_->start();
    }
    if (o.validate) {
        app_.time = show_.pictureChecks()[0].start;
        std::printf("Self-check of the picture at %dx%d:\n", o.sceneWidth, o.sceneHeight);
    }
    return true;
}

void BatchModes::sceneFinished()
{
    if (finished_)
        return;
    // The self-check judges the scene, never the counter drawn over it.
    if (app_.options.validate)
        validateFrame(show_.drawnTime());
    if (!app_.options.withOverlay && !capture(previousDrawnTime_, show_.drawnTime()))
        finish(1);
}

void BatchModes::frameFinished()
{
    if (finished_)
        return;
    if (benchmark_ && (benchmark_->frameFinished(show_.drawnTime()) || show_.restartedSequence()))
        endBenchmark(0);
}

void BatchModes::uiFinished()
{
    if (!finished_) {
        if (app_.options.withOverlay && !capture(previousDrawnTime_, show_.drawnTime()))
            finish(1);
        else if (export_ && (export_->enoughFrames() || show_.restartedSequence()))
            endExport(0);
    }
    if (show_.restartedSequence())
        restartedOnce_ = true;
    previousDrawnTime_ = show_.restartedSequence() ? 0.0f : show_.drawnTime();
}

bool BatchModes::capture(float previous, float now)
{
    captureAtTime(previous, now);
    if (export_ && !export_->frameFinished(now)) {
        export_->finish(0);  // what was exported so far, and its music
        export_.reset();
        return false;
    }
    return true;
}

void BatchModes::captureAtTime(float previous, float now)
{
    const RunOptions& o = app_.options;
    if (screenshotTaken_ || o.screenshotTime < 0)
        return;
    // A screenshot run's one frame is drawn at T; in a longer run, the first frame whose
    // time reaches T from below, T taken as the frame's time is kept (a float).
    const float t = static_cast<float>(o.screenshotTime);
    if (!screenshotRun_ && !(previous < t && t <= now))
        return;
    screenshotTaken_ = true;
    errno = 0;
    if (!app_.captureFrame(o.screenshotFile.c_str())) {
        std::fprintf(stderr, "fogdemo: cannot save the screenshot %s: %s\n", o.screenshotFile.c_str(),
                     imageWriteProblem(o.screenshotFile).c_str());
        app_.raiseExitStatus(1);
        if (o.batch())
            finish(1);
        return;
    }
    if (screenshotRun_) {
        std::printf("Saved the show at %.2f s as %s\n", o.screenshotTime, o.screenshotFile.c_str());
        std::fflush(stdout);
        finish(0);
    }
}

void BatchModes::endBenchmark(int stopSignal)
{
    const bool written = benchmark_->report(stopSignal);
    benchmark_.reset();
    finish(written ? 0 : 1);
}

void BatchModes::endExport(int stopSignal)
{
    const bool written = export_->finish(stopSignal);
    export_.reset();
    finish(written ? 0 : 1);
}

void BatchModes::validateFrame(float drawnTime)
{
    const std::vector<PictureCheck>& checks = show_.pictureChecks();
    if (finished_ || checkIndex_ >= checks.size())
        return;
    const PictureCheck& check = checks[checkIndex_];
    if (drawnTime < check.time || (check.afterRestart && !sawRestart_)) {
        if (show_.restartedSequence())
            sawRestart_ = true;
        return;
    }
    int width = 0, height = 0;
    app_.bindSceneForReading(&width, &height);
    Picture picture;
    picture.read(width, height);
    std::string detail;
    const bool ok = check.test(picture, validationMemory_, detail);
    std::printf("%s %6.2f s  %s (%s)\n", ok ? "ok  " : "FAIL", drawnTime, check.name, detail.c_str());
    if (!ok)
        ++failedChecks_;
    if (++checkIndex_ < checks.size()) {
        app_.time = checks[checkIndex_].start;
        sawRestart_ = false;
    } else {
        std::printf("%s: %d of %zu checks failed\n", failedChecks_ ? "Self-check failed" : "Self-check passed",
                    failedChecks_, checks.size());
        std::fflush(stdout);
        if (failedChecks_)
            std::fprintf(stderr, "fogdemo: the self-check failed (%d of %zu checks); the lines above say which\n",
                         failedChecks_, checks.size());
        finish(failedChecks_ ? 1 : 0);
    }
}

void BatchModes::stop(int signal)
{
    if (finished_)
        return;
    std::fprintf(stderr, "fogdemo: stopped by %s\n", platform::stopSignalName(signal));
    if (benchmark_)
        endBenchmark(signal);
    if (export_)
        endExport(signal);
    if (app_.options.validate && began_) {
        std::printf("Self-check stopped by %s: %zu of %zu checks done, %d failed\n", platform::stopSignalName(signal),
                    checkIndex_, show_.pictureChecks().size(), failedChecks_);
        std::fflush(stdout);
    }
    finished_ = true;
}

void BatchModes::runEnded()
{
    const RunOptions& o = app_.options;
    const bool stopped = app_.exitStatus() >= 128;
    if (!finished_ && began_) {
        // The window went away before the job was done (closed by the user, or its end).
        if (benchmark_ || export_ || o.validate)
            std::fprintf(stderr, "fogdemo: the window closed before the run was done; what ran is reported\n");
        if (benchmark_)
            benchmark_->report(0);
        if (export_)
            export_->finish(0);
        benchmark_.reset();
        export_.reset();
        if (o.benchmark || o.exporting() || o.validate)
            app_.raiseExitStatus(1);
    }
    // Only a run that drew its frames can have missed the time: a failed start said why.
    if (began_ && o.screenshotTime >= 0 && !screenshotTaken_ && !stopped && app_.exitStatus() == 0) {
        const double start = o.hasStartTime ? o.startTime : 0.0;
        if (o.screenshotTime <= start && !restartedOnce_)
            std::fprintf(stderr,
                         "fogdemo: the run started at %.2f s, not before %.2f s: no screenshot saved as %s; give a "
                         "--start before it, or --screenshot-at alone to draw the show at that time\n",
                         start, o.screenshotTime, o.screenshotFile.c_str());
        else
            std::fprintf(stderr,
                         "fogdemo: the run ended at %.2f s before reaching %.2f s: no screenshot saved as %s; give "
                         "more --frames or a --start closer to it, or --screenshot-at alone\n",
                         previousDrawnTime_, o.screenshotTime, o.screenshotFile.c_str());
        app_.raiseExitStatus(1);
    }
}

void BatchModes::finish(int status)
{
    app_.raiseExitStatus(status);
    if (finished_)
        return;
    finished_ = true;
    if (app_.m_pMainWnd)
        app_.m_pMainWnd->postClose();
}
