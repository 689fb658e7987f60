// TimelineExport: the timeline rendered at a fixed frame rate into numbered PNG files with the
// music as a WAV file (--export-frames), into one video with the music (--export-video), or both.
// D seconds at F fps are D × F frames, frame k drawn at start + k / F; the music covers exactly
// the frames exported; every file is checked as it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/export_music.h"
#include "batch/progress_tenths.h"
#include "batch/video_encoder.h"
#include "framework/temporary_file.h"

class BatchShow;
class GraphicsApp;

class TimelineExport {
public:
    // frameLimit: frames to export (−1: up to the timeline's end, which also ends a longer
    // count).
    TimelineExport(GraphicsApp& app, const BatchShow& show, long frameLimit);
    ~TimelineExport();
    TimelineExport(const TimelineExport&) = delete;
    TimelineExport& operator=(const TimelineExport&) = delete;

    // Before the first frame: the folder, the music and the encoder; the first frame is set
    // to the start time. False (the reason on standard error) when the export cannot be made.
    bool begin();
    // Saves the finished frame and sets the time of the next. False (the reason on standard
    // error) when it could not.
    bool frameFinished(float showTime);
    bool enoughFrames() const { return exported_ >= frameCount_; }
    // The timeline time of frame k.
    double frameTime(long k) const;
    // Writes the music of the exported frames and finishes the video; prints what was
    // exported. False (the reason on standard error) when a file could not be made.
    bool finish(int stopSignal);

private:
    bool fail(const std::string& message);
    bool saveVideoFrame(int width, int height);
    void reportStaleFrames();

    GraphicsApp& app_;
    const BatchShow& show_;
    long frameLimit_;
    long frameCount_ = 0;  // the frames of the export
    double start_ = 0;     // the timeline time of frame 0
    long exported_ = 0;
    bool failed_ = false;
    ProgressTenths progress_;
    MusicSpan music_;
    std::string ffmpeg_;
    TemporaryFile videoMusic_;  // the WAV ffmpeg reads, beside the video until the end
    VideoEncoder video_;
    int videoWidth_ = 0, videoHeight_ = 0;
    std::vector<uint8_t> pixels_;  // one frame for the video, reused
};
