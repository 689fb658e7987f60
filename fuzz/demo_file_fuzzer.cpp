// Fuzz target for camera demo files: the input is a demo file loaded by the application
// (loadDemo) and played through the console commands with its frame-time log; the played
// records are recorded again and the new file must read back as what was written.
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_framework.h"
#include "framework/little_endian.h"
#include "fuzz/fuzz_support.h"

namespace {

class DemoApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
};

float floatAt(const uint8_t* p) { return littleendian::getLEFloat(p); }

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameRecord(const DemoRecord& a, const DemoRecord& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.pitch, b.pitch) &&
           sameBits(a.yaw, b.yaw);
}

std::string command(AppFramework& app, const char* line)
{
    TextString answer;
    FUZZ_CHECK(app.handleApiCommand(line, answer));
    return answer.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The log and the recordings go to the working folder.
    if (chdir(fuzzsupport::scratchDir().c_str()) != 0)
        fuzzsupport::fail(__FILE__, __LINE__, "chdir into the scratch folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::clearScratch();
    FUZZ_CHECK(fuzzsupport::writeFile("in.dem", data, size));
    const int expected = static_cast<int>(size / DemoRecorder::RECORD_BYTES);

    DemoApp app;
    FUZZ_CHECK(app.loadDemo("in.dem") == (expected > 0));
    FUZZ_CHECK(app.demo.recordCount() == expected);
    std::vector<DemoRecord> records;
    for (int i = 0; i < expected; ++i) {
        const uint8_t* r = data + i * DemoRecorder::RECORD_BYTES;
        const DemoRecord fromFile = {floatAt(r), floatAt(r + 4), floatAt(r + 8), floatAt(r + 12), floatAt(r + 16)};
        FUZZ_CHECK(sameRecord(app.demo.record(i), fromFile));
        records.push_back(fromFile);
    }

    if (expected == 0) {
        FUZZ_CHECK(command(app, "demoplay in.dem") == "Error playing demo");
        return 0;
    }
    FUZZ_CHECK(command(app, "demoplay in.dem") == "Demo play initialized");
    FUZZ_CHECK(command(app, "demorec out.dem") == "Stop demo play first");
    // One pass and a bit: playback loops back to the first record.
    for (int i = 0; i < expected + 2; ++i) {
        app.demo.playFrame(0.016f, app.position, app.angles);
        const DemoRecord& played = records[i % expected];
        FUZZ_CHECK(sameBits(app.position.x, played.x) && sameBits(app.angles.y, played.yaw));
    }
    FUZZ_CHECK(command(app, "demostop") == "Demo play stopped");

    // Recording what was played writes each record that differs from the one before.
    FUZZ_CHECK(command(app, "demorec out.dem") == "Demo recording initialized");
    std::vector<DemoRecord> written;
    DemoRecord last = {0, 0, 0, 0, 0};
    for (const DemoRecord& r : records) {
        app.demo.recordFrame(Vector3(r.x, r.y, r.z), Vector3(r.pitch, r.yaw, 0));
        if (r.x == last.x && r.y == last.y && r.z == last.z && r.pitch == last.pitch && r.yaw == last.yaw)
            continue;
        written.push_back(r);
        last = r;
    }
    FUZZ_CHECK(command(app, "demostop") == "Demo recording stopped");
    DemoRecorder again;
    FUZZ_CHECK(again.load("out.dem") == !written.empty());
    FUZZ_CHECK(again.recordCount() == static_cast<int>(written.size()));
    for (size_t i = 0; i < written.size(); ++i)
        FUZZ_CHECK(sameRecord(again.record(static_cast<int>(i)), written[i]));
    return 0;
}
