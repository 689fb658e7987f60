// DemoRecorder: camera demo recording and playback. A demo file is a flat sequence of
// 20-byte records (position x, y, z, pitch, yaw as little-endian floats), one per frame in
// which the camera moved or turned. Playback drives the camera one record per frame in an
// endless loop and logs every frame time to "demo.log". The demo file and the log are
// separate streams, so neither can replace the other.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/text_string.h"
#include "framework/vector_math.h"

class CommandTable;

struct DemoRecord {
    float x, y, z, pitch, yaw;
};

class DemoRecorder {
public:
    static constexpr int RECORD_BYTES = 20;

    DemoRecorder() = default;
    ~DemoRecorder();
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    bool recording = false;
    bool playing = false;

    // Opens the demo file for writing; false when it cannot be created.
    bool startRecording(const char* fileName);
    // Writes one record when the camera differs from the last record written (by any
    // recording of this run).
    void recordFrame(const Vector3& position, const Vector3& angles);
    void stopRecording();

    // Reads a whole demo file; false when it cannot be read or holds no complete record.
    bool load(const char* fileName);
    // Starts playing the loaded records, logging to logName; false when the log cannot be made.
    bool startPlayback(const char* logName);
    // One played frame: logs the frame time, sets position, pitch and yaw (roll untouched).
    void playFrame(float frameTime, Vector3& position, Vector3& angles);
    void stopPlayback();
    // The records loaded last, and the next one to play.
    int recordCount() const { return recordCount_; }
    int playIndex() const { return playIndex_; }
    const DemoRecord& record(int i) const { return records_[i]; }

    // Releases everything at program exit: ends a recording, closes the log, frees records.
    void shutdown();

    // The console commands "demorec", "demostop" and "demoplay", kept out of "help" (and
    // listed by "help all"); position and angles are not touched.
    void addCommands(CommandTable& table);
    // Runs a line through these three commands alone: true when it was one of them (result
    // holds the answer).
    bool handleCommand(const char* commandLine, TextString& result);

private:
    // The answers of the three commands; name is the file name, empty when none was given.
    void record(const char* name, TextString& result);
    void stop(TextString& result);
    void play(const char* name, TextString& result);

    FILE* demoFile_ = nullptr;
    FILE* logFile_ = nullptr;
    DemoRecord* records_ = nullptr;
    int recordCount_ = 0;
    int playIndex_ = 0;
    DemoRecord lastRecorded_ = {0, 0, 0, 0, 0};
};
