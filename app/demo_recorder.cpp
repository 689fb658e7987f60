// Demo recording, playback and their console commands (see demo_recorder.h).
#include "app/demo_recorder.h"

#include <cstring>
#include <new>
#include <string>

#include "console/command_table.h"
#include "framework/little_endian.h"
#include "framework/regular_file.h"
#include "framework/text_tokenizer.h"

namespace {

// Records are stored little-endian whatever the processor's byte order.
void encodeFloat(float v, uint8_t* out) { littleendian::putLEFloat(out, v); }
float decodeFloat(const uint8_t* in) { return littleendian::getLEFloat(in); }

}  // namespace

// An earlier explicit shutdown() is harmless here: it leaves null pointers and cleared flags, so
// the second pass finds nothing to release.
DemoRecorder::~DemoRecorder() { shutdown(); }

// The flag follows the stream: a failed open leaves demoFile_ null and recording false. Mode "wb"
// empties an existing file of that name, and a recording still open is closed first so that its
// stream is not leaked.
bool DemoRecorder::startRecording(const char* fileName)
{
    if (demoFile_)
        std::fclose(demoFile_);
    demoFile_ = std::fopen(fileName, "wb");
    recording = demoFile_ != nullptr;
    return recording;
}

void DemoRecorder::recordFrame(const Vector3& position, const Vector3& angles)
{
    if (!demoFile_)
        return;
    // Roll (angles.z) is neither compared nor stored. The comparison is exact, so even the
    // smallest change of one value writes a record.
    const DemoRecord now = {position.x, position.y, position.z, angles.x, angles.y};
    if (now.x == lastRecorded_.x && now.y == lastRecorded_.y && now.z == lastRecorded_.z &&
        now.pitch == lastRecorded_.pitch && now.yaw == lastRecorded_.yaw)
        return;  // a camera that stands still writes nothing
    lastRecorded_ = now;
    // Five floats of 4 bytes at offsets 0 to 16 fill the 20 bytes. load() decodes the same
    // offsets, so a change of layout must be made in both places and in RECORD_BYTES.
    uint8_t bytes[RECORD_BYTES];
    encodeFloat(now.x, bytes + 0);
    encodeFloat(now.y, bytes + 4);
    encodeFloat(now.z, bytes + 8);
    encodeFloat(now.pitch, bytes + 12);
    encodeFloat(now.yaw, bytes + 16);
    std::fwrite(bytes, 1, RECORD_BYTES, demoFile_);
}

void DemoRecorder::stopRecording()
{
    // Closing flushes what fwrite still holds in the stream's buffer; until then the file may lack
    // its last records.
    if (demoFile_)
        std::fclose(demoFile_);
    demoFile_ = nullptr;
    recording = false;
}

// The old records are released before the file is opened, so a failed load leaves recordCount_ at
// 0 and startPlayback() then refuses to start. playIndex_ is left alone here; startPlayback()
// rewinds it.
bool DemoRecorder::load(const char* fileName)
{
    delete[] records_;
    records_ = nullptr;
    recordCount_ = 0;
    long long size = -1;
    FILE* f = openRegularStream(fileName, nullptr, &size);
    if (!f)
        return false;
    // Whole records only: a file of 50 bytes gives 2 records and its last 10 bytes are ignored.
    const long count = static_cast<long>(size / RECORD_BYTES);
    // The upper limit of 67,108,864 records makes 1,342,177,280 bytes, so count * RECORD_BYTES
    // still fits where long has 32 bits.
    if (count < 1 || count > (1L << 26)) {
        std::fclose(f);
        return false;  // shorter than one record, or absurdly large
    }
    // Both allocations return null on failure instead of throwing, and complete tests them before
    // fread touches the buffer.
    uint8_t* bytes = new (std::nothrow) uint8_t[count * RECORD_BYTES];
    DemoRecord* records = new (std::nothrow) DemoRecord[count];
    const bool complete = bytes && records &&
                          std::fread(bytes, RECORD_BYTES, static_cast<size_t>(count), f) == static_cast<size_t>(count);
    std::fclose(f);
    if (complete) {
        for (long i = 0; i < count; ++i) {
            const uint8_t* r = bytes + i * RECORD_BYTES;
            records[i] = {decodeFloat(r), decodeFloat(r + 4), decodeFloat(r + 8), decodeFloat(r + 12),
                          decodeFloat(r + 16)};
        }
        // Ownership passes to records_ only after a complete read; otherwise the array is freed
        // below.
        records_ = records;
        recordCount_ = static_cast<int>(count);
    } else {
        delete[] records;
    }
    delete[] bytes;
    return complete;
}

bool DemoRecorder::startPlayback(const char* logName)
{
    if (recordCount_ < 1)
        return false;
    if (logFile_)
        std::fclose(logFile_);
    logFile_ = std::fopen(logName, "wb");
    playIndex_ = 0;
    playing = logFile_ != nullptr;
    return playing;
}

void DemoRecorder::playFrame(float frameTime, Vector3& position, Vector3& angles)
{
    if (!playing || recordCount_ < 1)
        return;
    if (logFile_) {
        // Index 0 comes round again with each loop, so the heading marks every pass: with 3
        // records it precedes frames 1, 4, 7 and so on.
        if (playIndex_ == 0)
            std::fputs("[Beginning of demo]\r\n", logFile_);
        std::fprintf(logFile_, "%f\r\n", frameTime);
    }
    const DemoRecord& r = records_[playIndex_];
    position = Vector3(r.x, r.y, r.z);
    angles.x = r.pitch;
    angles.y = r.yaw;
    // Wrapping right after the step keeps playIndex_ within 0 … recordCount_ - 1 for the next
    // frame's lookup.
    if (++playIndex_ >= recordCount_)
        playIndex_ = 0;
}

void DemoRecorder::stopPlayback()
{
    if (logFile_)
        std::fclose(logFile_);
    logFile_ = nullptr;
    playing = false;
}

void DemoRecorder::shutdown()
{
    if (recording)
        stopRecording();
    // The records can go before playback is stopped because stopPlayback() touches only the log
    // and the flag.
    delete[] records_;
    records_ = nullptr;
    recordCount_ = 0;
    if (playing)
        stopPlayback();
}

namespace {

// The file name of a demo command: the rest of the line from its first token on, spaces
// inside it included; trailing blanks, invisible on a console line, are not part of it.
// Empty when there is none.
std::string fileNameOf(CommandCall& call)
{
    // As long as the line, so no name is ever cut short into another name.
    std::string name(std::strlen(call.line) + 1, '\0');
    if (!call.tokens.nextToken(nullptr, 0, IsNameChar) || !call.tokens.restOfText(&name[0], name.size()))
        return std::string();
    // The buffer was sized for the whole line; this cuts it to the text actually written, so the
    // loop below starts at the name's last character.
    name.resize(std::strlen(name.c_str()));
    while (!name.empty() && std::strchr(" \t\r\n", name.back()))
        name.pop_back();
    return name;
}

const HelpPlace DEMO_RECORDING = {400, "Demo recording:", true};

}  // namespace

// The handlers capture this, so the recorder must outlive any use of the table that runs them.
void DemoRecorder::addCommands(CommandTable& table)
{
    table.add({"demorec", "demorec name", "record the camera into the demo file name",
               [this](CommandCall& call, TextString& result) {
                   // The temporary string lives until the end of the full expression, so the
                   // pointer stays valid throughout record().
                   record(fileNameOf(call).c_str(), result);
                   return true;
               },
               DEMO_RECORDING});
    table.add({"demostop", "demostop", "stop the recording or the playback",
               [this](CommandCall&, TextString& result) {
                   stop(result);
                   return true;
               },
               DEMO_RECORDING});
    table.add({"demoplay", "demoplay name", "play the demo file name, frame times to demo.log",
               [this](CommandCall& call, TextString& result) {
                   play(fileNameOf(call).c_str(), result);
                   return true;
               },
               DEMO_RECORDING});
}

bool DemoRecorder::handleCommand(const char* commandLine, TextString& result)
{
    // The table is built anew for each call and holds the demo commands alone; effects is dropped
    // on return.
    CommandTable table;
    addCommands(table);
    ConsoleEffects effects;
    return runCommand(table, nullptr, commandLine, result, effects);
}

void DemoRecorder::stop(TextString& result)
{
    if (recording) {
        stopRecording();
        result.assign("Demo recording stopped");
    } else if (playing) {
        stopPlayback();
        result.assign("Demo play stopped");
    } else {
        result.assign("No demo active");
    }
}

// Every refusal comes before startRecording(), which would close the running recording and empty
// the named file.
void DemoRecorder::record(const char* name, TextString& result)
{
    if (recording)
        result.assign("Demo already being recorded");
    else if (playing)
        result.assign("Stop demo play first");
    else if (name[0] == '\0')
        result.assign("No filename specified");
    else
        result.assign(startRecording(name) ? "Demo recording initialized" : "Error recording demo");
}

// load() runs first and && stops at its failure, so an unreadable demo leaves the existing
// demo.log as it was. The previously loaded records are gone by then all the same.
void DemoRecorder::play(const char* name, TextString& result)
{
    if (recording)
        result.assign("Stop demo recording first");
    else if (playing)
        result.assign("Stop demo play first");
    else if (name[0] == '\0')
        result.assign("No filename specified");
    else if (load(name) && startPlayback("demo.log"))
        result.assign("Demo play initialized");
    else
        result.assign("Error playing demo");
}
