// The unattended modes of the program (see batch_modes.h). Each ends the run through the
// main window's close, so settings and resources are released as after a user's close.
#include "demo/batch_modes.h"

#include "framework/little_endian.h"
#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "demo/picture_checks.h"
#include "demo/scene_demo_app.h"
#include "opengl/render_device.h"
#include "platform/clock.h"
#include "platform/frame_window.h"
#include "sound/sound_decoder.h"

namespace {

const double BENCHMARK_STEP = 1.0 / 60.0;

// Takes a copy to sort, as the caller's list must keep the order of the frames for the results
// file.
double percentile(std::vector<float> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Picks the nearest rank without interpolating: of 5 values p = 0.5 gives 0.5 * 4 + 0.5 = 2.5,
    // so index 2, the middle one. Of 4 values p = 0.95 gives 3.35, so index 3, the largest.
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[i];
}

// Writes 16-bit PCM as a canonical WAV file; false when any part of it was not written.
bool writeWav(const char* path, const uint8_t* pcm, uint32_t bytes, int channels, int rate)
{
    using littleendian::appendLE16;
    using littleendian::appendLE32;
    std::vector<uint8_t> header;
    // Copies exactly four characters and leaves out the string's terminator, which is why "fmt "
    // is written with its space.
    const auto appendTag = [&header](const char* tag) { header.insert(header.end(), tag, tag + 4); };
    appendTag("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: of the 44 header bytes 36 remain,
    // plus the samples.
    appendLE32(header, 36 + bytes);
    appendTag("WAVE");
    appendTag("fmt ");
    appendLE32(header, 16);
    appendLE16(header, 1);  // integer PCM
    appendLE16(header, static_cast<uint32_t>(channels));
    appendLE32(header, static_cast<uint32_t>(rate));
    // Bytes per second, with 2 bytes per sample: 44100 Hz in stereo gives 176400. The next field
    // is the size of one sample across all channels, here 4.
    appendLE32(header, static_cast<uint32_t>(rate * channels * 2));
    appendLE16(header, static_cast<uint32_t>(channels * 2));
    appendLE16(header, 16);
    appendTag("data");
    appendLE32(header, bytes);

    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
                    std::fwrite(pcm, 1, bytes, f) == bytes;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered data may only reach the disk at that point.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

BatchModes::BatchModes(SceneDemoApp& app) : app_(app)
{
    // A reference, so the adjustments below change the application's own options.
    RunOptions& o = app_.options;
    // The benchmark, the export and the self-check run the whole timeline at a fixed step.
    if (o.benchmark && o.fixedStep <= 0)
        o.fixedStep = BENCHMARK_STEP;
    // Unlike the other two modes, the export replaces a step the user gave: each picture must
    // advance the timeline by exactly one film frame, 1/30 s at 30 fps.
    if (!o.exportDir.empty())
        o.fixedStep = 1.0 / o.exportFps;
    if (o.validate && o.fixedStep <= 0)
        o.fixedStep = 0.2;  // coarse enough to be quick, fine enough for fire and smoke
    // A benchmark limited to N frames reports them: the frame limit is the benchmark's own.
    if (o.benchmark && o.frames >= 0) {
        benchmarkFrameLimit_ = o.frames;
        // With the general limit switched off, the run goes on until benchmarkFrame has counted
        // the frames and printed its report.
        o.frames = -1;
    }
    if (o.validate && o.sceneWidth == 0) {
        o.sceneWidth = 320;
        o.sceneHeight = 240;
    }
    // A run that starts at 10 s must not treat a screenshot time of 5 s as passed in its first
    // frame, as it would if this began at 0.
    previousDrawnTime_ = static_cast<float>(o.hasStartTime ? o.startTime : 0.0);
}

void BatchModes::loaded()
{
    RunOptions& o = app_.options;
    if (o.benchmark || !o.exportDir.empty() || o.validate)
        app_.renderer->setSwapInterval(0);  // as fast as the machine draws
    if (!o.exportDir.empty()) {
        // The result is not checked, since the call also fails when the folder already exists. A
        // folder that can't be used shows at the first picture, where exportFrame ends the run
        // with status 1.
        mkdir(o.exportDir.c_str(), 0755);
        SoundDecoder music;
        uint8_t* pcm = nullptr;
        if (music.open("Music.ogg")) {
            bool cut = false;
            const int bytes = music.readWhole(&pcm, &cut);
            if (cut)
                std::fprintf(stderr,
                             "export: the music is longer than a whole sound may be; its first %d s are written\n",
                             bytes / (music.channels * music.bytesPerSample * music.sampleRate));
            const std::string wav = o.exportDir + "/music.wav";
            // Testing for more than 0 first also keeps a negative count from turning into a huge
            // unsigned size.
            if (bytes > 0 && writeWav(wav.c_str(), pcm, static_cast<uint32_t>(bytes), music.channels, music.sampleRate))
                std::fprintf(stderr, "export: music written to %s\n", wav.c_str());
            // The decoded buffer belongs to this function once readWhole has filled it. If it is
            // still null, free does nothing.
            std::free(pcm);
        }
    }
    if (o.validate) {
        // Puts the timeline at the first check's start; validateFrame does the same for each later
        // one. The list must hold at least one check.
        app_.time = validationChecks()[0].start;
        std::printf("Self-check of the picture at %dx%d:\n", o.sceneWidth, o.sceneHeight);
    }
    // Read last, so that the first benchmark frame is not charged with the loading work above.
    lastFrameCounter_ = platform::performanceCounter();
}

void BatchModes::frameStarting() {}

void BatchModes::frameFinished()
{
    // A negative value means not measured yet, so only the first finished frame sets the start-up
    // time.
    if (startupSeconds_ < 0)
        startupSeconds_ = static_cast<double>(platform::performanceCounter() - app_.startCounter) /
                          static_cast<double>(platform::performanceFrequency());
    const float now = app_.drawnTime;
    if (app_.options.benchmark)
        benchmarkFrame(now);
}

void BatchModes::sceneFinished()
{
    // The self-check judges the scene, never the counter drawn over it.
    if (app_.options.validate)
        validateFrame(app_.drawnTime);
    // This test and its opposite in uiFinished make sure that each frame is captured once, either
    // before or after the overlay is drawn.
    if (!app_.options.withOverlay)
        capture();
}

void BatchModes::uiFinished()
{
    if (app_.options.withOverlay)
        capture();
    // Updated only after both possible capture points, which need the previous frame's time. After
    // a restart it becomes 0, because a time near the end would keep the next frame from reaching
    // any screenshot time from below.
    previousDrawnTime_ = app_.restartedSequence ? 0.0f : app_.drawnTime;
}

void BatchModes::capture()
{
    captureAtTime(previousDrawnTime_, app_.drawnTime);
    if (!app_.options.exportDir.empty())
        exportFrame(app_.drawnTime);
}

void BatchModes::captureAtTime(float previous, float now)
{
    const RunOptions& o = app_.options;
    // A negative time means that no screenshot was asked for.
    if (screenshotTaken_ || o.screenshotTime < 0)
        return;
    // The first frame whose time reaches T from below.
    if (previous < o.screenshotTime && o.screenshotTime <= now) {
        // Set before saving, so a failed screenshot is reported once and not tried again when the
        // sequence comes round.
        screenshotTaken_ = true;
        if (!app_.captureFrame(o.screenshotFile.c_str()))
            std::fprintf(stderr, "fogdemo: could not save the screenshot %s\n", o.screenshotFile.c_str());
    }
}

void BatchModes::benchmarkFrame(float drawnTime)
{
    // A frame counts once the driver has finished drawing it: a swap does not wait for every
    // driver's rasteriser (llvmpipe without a window system queues the fill and drains it
    // later), so the frame times would leave out most of the fill, and their sum would fall
    // short of the run's wall time.
    glFinish();
    const uint64_t counter = platform::performanceCounter();
    const double ms = 1000.0 * static_cast<double>(counter - lastFrameCounter_) /
                      static_cast<double>(platform::performanceFrequency());
    // The same reading ends this frame and begins the next, so no time is lost between frames and
    // their sum covers the whole run.
    lastFrameCounter_ = counter;
    frameMilliseconds_.push_back(static_cast<float>(ms));
    frameTimeline_.push_back(drawnTime);
    const int progress = static_cast<int>(100 * drawnTime / SceneDemoApp::SEQUENCE_END);
    // Compares tens of percent: going from 29 to 30 prints a line, 30 to 39 prints nothing, and a
    // jump from 8 to 21 prints one line.
    if (progress / 10 != lastProgress_ / 10) {
        lastProgress_ = progress;
        std::fprintf(stderr, "benchmark: %3d %% (%.0f of %.0f s)\n", std::min(progress, 100), drawnTime,
                     SceneDemoApp::SEQUENCE_END);
    }
    // A negative limit means none; the run then ends when the sequence restarts.
    const bool enoughFrames = benchmarkFrameLimit_ >= 0 &&
                              static_cast<long>(frameMilliseconds_.size()) >= benchmarkFrameLimit_;
    if (app_.restartedSequence || enoughFrames) {
        reportBenchmark();
        finish(0);
    }
}

void BatchModes::reportBenchmark()
{
    const RunOptions& o = app_.options;
    // glGetString may return null, for instance without a current context, hence the empty strings
    // put in when printing.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    double total = 0;
    for (float ms : frameMilliseconds_)
        total += ms;
    const size_t frames = frameMilliseconds_.size();
    std::printf("GL vendor:   %s\n", vendor ? vendor : "");
    std::printf("GL renderer: %s\n", renderer ? renderer : "");
    std::printf("GL version:  %s\n", version ? version : "");
    std::printf("Window:      %dx%d\n", viewport[2], viewport[3]);
    std::printf("Frames:      %zu, from %.2f s, each timed until the driver finished it (glFinish)\n", frames,
                frameTimeline_.empty() ? 0.0 : frameTimeline_.front());
    std::printf("Total:       %.3f s\n", total / 1000.0);
    // Frames over total time, not the mean of the single rates: frames of 10 ms and 30 ms give 2
    // in 40 ms, so 50 FPS.
    std::printf("FPS:         %.2f\n", total > 0 ? 1000.0 * frames / total : 0.0);
    std::printf("Frame time:  min %.3f ms, median %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                percentile(frameMilliseconds_, 0), percentile(frameMilliseconds_, 0.5),
                percentile(frameMilliseconds_, 0.95), percentile(frameMilliseconds_, 0.99),
                percentile(frameMilliseconds_, 1));
    std::printf("Start-up:    %.3f s (program start to the first frame)\n", startupSeconds_);
    TextString stages;
    app_.frameStats.describe(app_.frameStats.total(), stages);
    // The stage text comes with CR LF line ends, while standard output uses plain LF.
    stages.replaceAll("\r\n", "\n");
    std::printf("Stages per frame:\n%s\n", stages.c_str());
    // Flushed before the results file is opened, so the report is out whatever happens to that
    // file.
    std::fflush(stdout);
    if (!o.resultsFile.empty()) {
        FILE* csv = std::fopen(o.resultsFile.c_str(), "w");
        if (!csv) {
            std::fprintf(stderr, "fogdemo: cannot write %s\n", o.resultsFile.c_str());
            return;
        }
        std::fprintf(csv, "frame,time,ms\n");
        // Both lists grow together in benchmarkFrame, so one index serves for the two.
        for (size_t i = 0; i < frames; ++i)
            std::fprintf(csv, "%zu,%.4f,%.3f\n", i, frameTimeline_[i], frameMilliseconds_[i]);
        std::fclose(csv);
    }
}

void BatchModes::exportFrame(float drawnTime)
{
    char path[4096];
    // The zero padding makes the alphabetical order of the files the order of the frames, up to
    // five digits.
    std::snprintf(path, sizeof path, "%s/frame_%05ld.png", app_.options.exportDir.c_str(), exportedFrames_);
    if (!app_.captureFrame(path)) {
        std::fprintf(stderr, "export: cannot write %s\n", path);
        // One missing picture would leave a gap in the film, so the first failure ends the export
        // with status 1.
        finish(1);
        return;
    }
    ++exportedFrames_;
    // One message per second of film: at 30 fps after 30, 60 and 90 frames.
    if (exportedFrames_ % app_.options.exportFps == 0)
        std::fprintf(stderr, "export: %ld frames (%.0f of %.0f s)\n", exportedFrames_, drawnTime,
                     SceneDemoApp::SEQUENCE_END);
    // Tested after the capture, so the frame that reports the restart is still written and
    // counted.
    if (app_.restartedSequence) {
        std::fprintf(stderr, "export: %ld frames at %d fps in %s\n", exportedFrames_, app_.options.exportFps,
                     app_.options.exportDir.c_str());
        finish(0);
    }
}

void BatchModes::validateFrame(float drawnTime)
{
    const std::vector<PictureCheck>& checks = validationChecks();
    // The close is only posted by finish(), so frames may still arrive after the last check; they
    // must not be judged.
    if (finished_ || checkIndex_ >= checks.size())
        return;
    const PictureCheck& check = checks[checkIndex_];
    // A check for after the restart can't go by time alone: if it is due at 1 s but starts near
    // the end, the time is already past 1 s before the restart. sawRestart_ makes it wait for the
    // new pass.
    if (drawnTime < check.time || (check.afterRestart && !sawRestart_)) {
        if (app_.restartedSequence)
            sawRestart_ = true;
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Picture picture;
    picture.read(viewport[2], viewport[3]);
    std::string detail;
    // The same validationMemory_ goes to each test, so a check can build on what an earlier one
    // left there; the order of the list therefore matters.
    const bool ok = check.test(picture, validationMemory_, detail);
    std::printf("%s %6.2f s  %s (%s)\n", ok ? "ok  " : "FAIL", drawnTime, check.name, detail.c_str());
    if (!ok)
        ++failedChecks_;
    if (++checkIndex_ < checks.size()) {
        // Jumps straight to the next check's start and forgets the restart seen, so that it does
        // not count for the next check as well.
        app_.time = checks[checkIndex_].start;
        sawRestart_ = false;
    } else {
        std::printf("%s: %d of %zu checks failed\n", failedChecks_ ? "Self-check failed" : "Self-check passed",
                    failedChecks_, checks.size());
        std::fflush(stdout);
        finish(failedChecks_ ? 1 : 0);
    }
}

void BatchModes::finish(int status)
{
    // The first call decides: a later one can't replace the status or post a second close.
    if (finished_)
        return;
    finished_ = true;
    // Set before the close is posted, and also when there is no main window to close.
    exitStatus = status;
    if (app_.m_pMainWnd)
        app_.m_pMainWnd->postClose();
}
