// TimelineExport: the timeline rendered at a fixed frame rate into numbered PNG files with the
// music as a WAV file (--export-frames), into one video with the music (--export-video), or both.
// The music covers exactly the frames exported; every file is checked as it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/export_music.h"
#include "batch/progress_tenths.h"
#include "batch/video_encoder.h"

class BatchShow;
class GraphicsApp;

class TimelineExport {
public:
    // frameLimit: frames to export (−1: up to the timeline's end).
    TimelineExport(GraphicsApp& app, const BatchShow& show, long frameLimit);
    ~TimelineExport();
    TimelineExport(const TimelineExport&) = delete;
    TimelineExport& operator=(const TimelineExport&) = delete;

    // Before the first frame: the folder, the music and the encoder. False (the reason on
    // standard error) when the export cannot be made.
    bool begin();
    // Saves the finished frame. False (the reason on standard error) when it could not.
    bool frameFinished(float showTime);
    bool enoughFrames() const { return frameLimit_ >= 0 && exported_ >= frameLimit_; }
    // Writes the music of the exported frames and finishes the video; prints what was
    // exported. False (the reason on standard error) when a file could not be made.
    bool finish(int stopSignal);

private:
    bool fail(const std::string& message);
    bool saveVideoFrame(int width, int height);

    GraphicsApp& app_;
    const BatchShow& show_;
    long frameLimit_;
    long exported_ = 0;
    bool failed_ = false;
    double plannedFrames_ = 1;  // for the progress line
    ProgressTenths progress_;
    MusicSpan music_;
    std::string ffmpeg_;
    std::string videoMusic_;  // the temporary WAV ffmpeg reads
    VideoEncoder video_;
    int videoWidth_ = 0, videoHeight_ = 0;
    std::vector<uint8_t> pixels_;  // one frame for the video, reused
};
