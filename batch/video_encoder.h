// VideoEncoder: the export's frames and music encoded into one video file by Debian's ffmpeg (found
// on PATH), which reads raw RGB frames from a pipe and the music from a WAV file. The video is
// written into a temporary file made new beside the target (never through a link planted at
// its name) and renamed over the target only when ffmpeg has finished it, so a failed or cut
// export never leaves a broken file under the name asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/atomic_file.h"
#include "platform/child_process.h"

class VideoEncoder {
public:
    // The ffmpeg program on PATH; empty when there is none.
    static std::string findFfmpeg();

    VideoEncoder() = default;
    ~VideoEncoder();  // an encoding that was not finished is abandoned
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts ffmpeg for frames of width × height at fps, with the music of musicWav (played
    // from its start; the video ends with its last frame). False with the reason in error.
    bool start(const std::string& ffmpeg, const std::string& file, int width, int height, int fps,
               const std::string& musicWav, std::string& error);
    // One frame as glReadPixels gives it: rows bottom-up, RGB, width × height × 3 bytes.
    bool addFrame(const uint8_t* pixels, std::string& error);
    // Lets ffmpeg finish the file and puts it in place. False with the reason in error.
    bool finish(std::string& error);

    bool started() const { return ffmpeg_.running(); }
    long frames() const { return frames_; }

private:
    void abandon();

    platform::ChildProcess ffmpeg_;
    std::string file_;
    std::unique_ptr<AtomicFile> partial_;  // ffmpeg writes it by its name
    size_t frameBytes_ = 0;
    long frames_ = 0;
};
