// The ffmpeg command line of the export (H.264 in 4:2:0 colour with AAC sound, as every
// player plays it), the frames through its standard input, and the rename at the end.
#include "batch/video_encoder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "framework/temporary_file.h"

std::string VideoEncoder::findFfmpeg() { return platform::findProgramOnPath("ffmpeg"); }

VideoEncoder::~VideoEncoder() { abandon(); }

bool VideoEncoder::start(const std::string& ffmpeg, const std::string& file, int width, int height, int fps,
                         const std::string& musicWav, std::string& error)
{
    file_ = file;
    // The temporary name keeps the extension: ffmpeg picks the container by it.
    partial_.reset(new AtomicFile(file.c_str(), 0666, LinkAtTarget::REPLACE, fileEnding(file)));
    if (!partial_->isOpen() || partial_->temporary().empty()) {
        error = std::string("cannot make the partial video beside it: ") +
                (partial_->isOpen() ? "it is not a file that can be replaced" : std::strerror(errno));
        partial_.reset();
        return false;
    }
    frameBytes_ = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    frames_ = 0;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // "file:" keeps a file name from reading as an option or as another protocol.
    const std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        // The frames: raw RGB rows from the pipe, bottom row first as GL reads them.
        "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size, "-framerate", std::to_string(fps), "-i",
        "pipe:0",
        // The music.
        "-i", "file:" + musicWav,
        // Upright, H.264 in 4:2:0 colour and AAC, ending with the last frame.
        "-map", "0:v", "-map", "1:a", "-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
        "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-shortest", "-movflags", "+faststart",
        "file:" + partial_->temporary()};
    if (!ffmpeg_.start(ffmpeg, arguments)) {
        error = "cannot start " + ffmpeg + ": " + ffmpeg_.errorText();
        partial_.reset();
        return false;
    }
    return true;
}

bool VideoEncoder::addFrame(const uint8_t* pixels, std::string& error)
{
    if (!ffmpeg_.write(pixels, frameBytes_)) {
        error = "ffmpeg stopped taking frames (" + ffmpeg_.errorText() + ")";
        abandon();
        return false;
    }
    ++frames_;
    return true;
}

bool VideoEncoder::finish(std::string& error)
{
    if (!ffmpeg_.running()) {
        error = "the encoder is not running";
        return false;
    }
    const int status = ffmpeg_.finish();
    if (status != 0) {
        const int signal = ffmpeg_.endSignal();
        error = status > 0          ? "ffmpeg failed with status " + std::to_string(status)
                : signal == SIGXFSZ ? "the video passed the file-size limit (" + std::string(std::strerror(EFBIG)) + ")"
                : signal            ? "ffmpeg did not finish (" + std::string(strsignal(signal)) + ")"
                                    : "ffmpeg did not finish";
        abandon();
        return false;
    }
    // ffmpeg wrote through its own descriptor; the commit syncs the same file and renames it.
    if (!partial_->commit()) {
        error = "cannot put the video in place as " + file_ + ": " + std::strerror(errno);
        abandon();
        return false;
    }
    partial_.reset();
    return true;
}

void VideoEncoder::abandon()
{
    ffmpeg_.finish();
    partial_.reset();  // the temporary file goes
}
