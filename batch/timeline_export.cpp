// The export of the timeline: its folder and music, the frames as PNG files and as video, the
// progress on standard error and what was exported on standard output.
#include "batch/timeline_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "app/graphics_app.h"
#include "batch/batch_show.h"
#include "batch/frame_files.h"
#include "batch/output_file.h"
#include "platform/stop_signals.h"

namespace {

// Steps the show through evenly spaced times and stores each finished frame as a PNG, as video, or
// both, with matching music. begin must succeed first: it fixes the start, the frame count and the
// music, and sets the time of frame 0. frameFinished then runs once per drawn frame, saves it and
// sets the time of the next, and finish closes the outputs and prints the summary. exported_ links
// them, being both the number of frames saved and the index of the next one. A failure anywhere
// sets failed_, which finish turns into its result.
bool makeFolder(const std::string& path, std::string& error)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        error = "it exists and is not a folder";
        return false;
    }
    // mkdir makes a single level, so a missing parent is an error.
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    error = std::strerror(errno);
    return false;
}

}  // namespace

TimelineExport::TimelineExport(GraphicsApp& app, const BatchShow& show, long frameLimit)
    : app_(app), show_(show), frameLimit_(frameLimit)
{}

TimelineExport::~TimelineExport() = default;

// Returns false so that callers can report and leave in one statement.
bool TimelineExport::fail(const std::string& message)
{
    std::fprintf(stderr, "fogdemo: %s\n", message.c_str());
    failed_ = true;
    return false;
}

// Computed from the index and not by adding up steps, so rounding errors do not grow over a long
// export: from 10 s at 30 fps, frame 45 is at 11.5 s.
double TimelineExport::frameTime(long k) const { return start_ + static_cast<double>(k) / app_.options.exportFps; }

bool TimelineExport::begin()
{
    const RunOptions& o = app_.options;
    std::string error;
    if (!o.exportDir.empty() && !makeFolder(o.exportDir, error))
        return fail("cannot make the export folder " + o.exportDir + ": " + error);
    // Every frame before the timeline's end (at least one: a start at the very end); a
    // timeline without an end has the --frames the command line asks for.
    start_ = o.hasStartTime ? o.startTime : 0.0;
    const double length = app_.timelineLength();
    // The small subtraction stops a product that rounding has pushed just above a whole number
    // from gaining a frame: 10 s at 30 fps stays 300 even if it comes out as 300.0000001. A start
    // at the very end gives 0, which the next line raises to 1.
    const double toEnd = length > 0 ? std::ceil((length - start_) * o.exportFps - 1e-6) : 1e9;
    const long framesToEnd = std::max(1L, static_cast<long>(toEnd));
    // A negative limit means that none was asked for.
    frameCount_ = frameLimit_ >= 0 ? std::min(frameLimit_, framesToEnd) : framesToEnd;
    if (frameLimit_ > frameCount_)
        std::fprintf(stderr, "export: the show ends at %.0f s: %ld frames from %.2f s, not the %ld asked for\n",
                     app_.timelineLength(), frameCount_, start_, frameLimit_);
    // The music is read for the planned length; finish cuts it to the frames that were really
    // saved.
    const double seconds = static_cast<double>(frameCount_) / o.exportFps;
    const char* musicFile = show_.musicFile();
    if (!musicFile) {
        // A program without music exports silence of the frames' length, in the same files.
        music_ = MusicSpan();
        music_.channels = 2;
        music_.bytesPerSample = 2;
        music_.sampleRate = 44100;
    } else if (!readMusicSpan(musicFile, start_, seconds, music_, error)) {
        return fail(std::string("cannot read the music ") + musicFile + " for the export: " + error);
    }
    if (!o.videoFile.empty()) {
        // Looked for before the temporary music file is created, so a missing encoder leaves
        // nothing to tidy up.
        ffmpeg_ = VideoEncoder::findFfmpeg();
        if (ffmpeg_.empty())
            return fail("--export-video needs ffmpeg on PATH: install Debian's package ffmpeg");
        std::vector<uint8_t> wav;
        if (!musicWav(music_, seconds, wav, error))
            return fail("cannot write the video's music beside " + o.videoFile + ": " + error);
        // The encoder is handed a path, so the music has to exist as a file before the first frame
        // starts it.
        if (!videoMusic_.create(o.videoFile, 0600, ".wav") || !videoMusic_.write(wav.data(), wav.size())) {
            // Taken before remove(), whose own system calls could overwrite errno.
            const std::string reason = std::strerror(errno);
            videoMusic_.remove();
            return fail("cannot write the video's music beside " + o.videoFile + ": " + reason);
        }
        std::fprintf(stderr, "export: encoding with %s into %s\n", ffmpeg_.c_str(), o.videoFile.c_str());
    }
    app_.setNextFrameTime(frameTime(0));
    return true;
}

// The frame is counted only after every requested output has taken it, so after a failure
// exported_ still tells how many are complete.
bool TimelineExport::frameFinished(float showTime)
{
    const RunOptions& o = app_.options;
    if (!o.exportDir.empty()) {
        const std::string path = exportedFramePath(o.exportDir, exported_);
        // imageWriteProblem reads errno after a failed capture; an old value would give a false
        // reason.
        errno = 0;
        if (!app_.captureFrame(path.c_str()))
            return fail("cannot write the exported frame " + path + ": " + imageWriteProblem(path));
    }
    if (!o.videoFile.empty()) {
        int width = 0, height = 0;
        app_.bindSceneForReading(&width, &height);
        if (!saveVideoFrame(width, height))
            return false;
    }
    ++exported_;
    app_.setNextFrameTime(frameTime(exported_));
    int percent = 0;
    // The first frame already prints a line, for 0 %; of 300 frames, the next line comes at frame
    // 30.
    if (progress_.reached(static_cast<double>(exported_) / static_cast<double>(frameCount_), &percent))
        std::fprintf(stderr, "export: %3d %% (%ld of %ld frames, the show at %.2f s)\n", percent, exported_,
                     frameCount_, showTime);
    return true;
}

bool TimelineExport::saveVideoFrame(int width, int height)
{
    const RunOptions& o = app_.options;
    std::string error;
    // The encoder is started by the first frame, as only then is the scene's size known. The test
    // of frames() keeps one that has already taken frames from being started a second time.
    if (!video_.started() && video_.frames() == 0) {
        if (width % 2 != 0 || height % 2 != 0)
            return fail("the scene is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", an odd size the video cannot take; give an even --size");
        videoWidth_ = width;
        videoHeight_ = height;
        pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        if (!video_.start(ffmpeg_, o.videoFile, width, height, o.exportFps, videoMusic_.path(), error))
            return fail("cannot encode " + o.videoFile + ": " + error);
    }
    // pixels_ and the encoder were set up for the first frame's size; a larger frame would be read
    // past the end of the buffer.
    if (width != videoWidth_ || height != videoHeight_)
        return fail("the window changed size during the export of " + o.videoFile);
    const GLEntryPoints& gl = app_.entryPoints();
    // GL pads rows to 4 bytes by default: 854 pixels take 2562 bytes and would be padded to 2564,
    // which no longer fits a buffer sized without padding.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL delivers the bottom row first, and the rows are passed on in that order.
    gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    if (!video_.addFrame(pixels_.data(), error))
        return fail("cannot encode " + o.videoFile + ": " + error);
    return true;
}

// Also completes an export that was stopped or failed part way, using the frames saved so far: 90
// of 300 planned frames at 30 fps get 3 s of music in the folder.
bool TimelineExport::finish(int stopSignal)
{
    const RunOptions& o = app_.options;
    const double seconds = static_cast<double>(exported_) / o.exportFps;
    bool ok = !failed_;
    std::string error;
    if (!o.exportDir.empty()) {
        const std::string wav = o.exportDir + "/music.wav";
        if (!writeMusicWav(wav, music_, seconds, error))
            ok = fail("cannot write the export's music " + wav + ": " + error);
        reportStaleFrames();
    }
    if (!o.videoFile.empty()) {
        // The second branch also catches an encoder that was never started and one that finished
        // without error but took no frame.
        if (video_.started() && !video_.finish(error))
            ok = fail("cannot encode " + o.videoFile + ": " + error);
        else if (video_.frames() == 0)
            ok = fail("no frame was exported into " + o.videoFile);
    }
    std::printf("Exported %ld frames at %d fps, %.2f s with the music", exported_, o.exportFps, seconds);
    // The last frame has index exported_ - 1, so the range is printed only if there is one.
    if (exported_ > 0)
        std::printf(" (the show at %.2f to %.2f s, every 1/%d s)", start_, frameTime(exported_ - 1), o.exportFps);
    if (stopSignal)
        std::printf(" (stopped by %s)", platform::stopSignalName(stopSignal));
    std::printf(":");
    if (!o.exportDir.empty())
        std::printf(" %s/frame_00000.png ... and music.wav;", o.exportDir.c_str());
    if (!o.videoFile.empty())
        std::printf(" %s%s", o.videoFile.c_str(), ok ? "" : " (not made)");
    std::printf("\n");
    std::fflush(stdout);
    return ok;
}

void TimelineExport::reportStaleFrames()
{
    // An earlier, longer export's frames past this one's last would pass for part of it.
    if (exported_ == 0)
        return;  // nothing new was written: the earlier export stays whole
    const std::string& folder = app_.options.exportDir;
    // exported_ is the first number this export did not write: after 300 frames, 00000 to 00299
    // stay and removal begins at 300.
    const RemovedFrames removed = removeFramesFrom(folder, exported_);
    if (removed.count > 0)
        std::fprintf(stderr, "export: removed %ld frames of an earlier, longer export from %s (%s to %s)\n",
                     removed.count, folder.c_str(), nameOf(exportedFramePath(folder, removed.first)).c_str(),
                     nameOf(exportedFramePath(folder, removed.last)).c_str());
}
