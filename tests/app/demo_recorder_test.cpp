// Camera demos: records only for frames in which the camera changed, the 20-byte little-endian
// record layout, endless playback with its log, files with partial or no records, and the
// answers of the three console commands — including the cases that would mix up the demo
// file and the playback log.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/demo_recorder.h"
#include "framework/text_string.h"
#include "platform/system.h"
#include "testing/demo_file.h"
#include "tests/support/test_support.h"

using testsupport::ScratchDir;

namespace {

// Runs each test inside a scratch folder: "demo.log" is written to the working directory.
class DemoRecorderTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string startFolder = platform::workingDirectory();
    DemoRecorderTest() { platform::setWorkingDirectory(dir.path()); }
    ~DemoRecorderTest() override { platform::setWorkingDirectory(startFolder); }

    std::string command(DemoRecorder& demo, const char* line)
    {
        TextString answer;
        EXPECT_TRUE(demo.handleCommand(line, answer)) << line;
        return answer.c_str();
    }
    std::string text(const char* file) { return testsupport::readText(dir.file(file)); }
};

}  // namespace

TEST_F(DemoRecorderTest, RecordsOnlyFramesInWhichTheCameraChangedInTheFileLayout)
{
    DemoRecorder demo;
    ASSERT_TRUE(demo.startRecording("a.dem"));
    // The last record starts as zeros: a camera at the origin looking straight writes nothing.
    demo.recordFrame(Vector3(0, 0, 0), Vector3(0, 0, 0));
    for (int i = 0; i < 100; ++i)
        demo.recordFrame(Vector3(0, 0, 0), Vector3(0, 0, 0.5f));  // roll is not recorded
    demo.recordFrame(Vector3(1, 2, 3), Vector3(0.25f, -0.5f, 0));
    demo.recordFrame(Vector3(1, 2, 3), Vector3(0.25f, -0.5f, 0));   // still: nothing
    demo.recordFrame(Vector3(1, 2, 3), Vector3(0.25f, -0.75f, 0));  // turned: one more
    demo.stopRecording();
    EXPECT_FALSE(demo.recording);
    EXPECT_EQ(testsupport::readFile(dir.file("a.dem")),
              fixtures::demoFile({{1, 2, 3, 0.25f, -0.5f}, {1, 2, 3, 0.25f, -0.75f}}));

    // A second recording in the same run compares with the last record of the first.
    ASSERT_TRUE(demo.startRecording("b.dem"));
    demo.recordFrame(Vector3(1, 2, 3), Vector3(0.25f, -0.75f, 0));
    demo.stopRecording();
    EXPECT_TRUE(testsupport::readFile(dir.file("b.dem")).empty());
}

TEST_F(DemoRecorderTest, ThreeRecordsPlayedForSevenFramesLoopAndLogEachPass)
{
    const std::vector<DemoRecord> records = {{1, 2, 3, 0.1f, 0.2f}, {4, 5, 6, 0.3f, 0.4f}, {7, 8, 9, 0.5f, 0.6f}};
    ASSERT_TRUE(testsupport::writeFile(dir.file("three.dem"), fixtures::demoFile(records)));
    DemoRecorder demo;
    EXPECT_EQ(command(demo, "demoplay three.dem"), "Demo play initialized");
    ASSERT_TRUE(demo.playing);

    Vector3 position, angles(0, 0, 0.75f);
    std::vector<float> xs;
    for (int frame = 0; frame < 7; ++frame) {
        demo.playFrame(0.5f, position, angles);
        xs.push_back(position.x);
        EXPECT_FLOAT_EQ(angles.z, 0.75f);  // the roll is left alone
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 4, 7, 1, 4, 7, 1}));
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(angles.x, 0.1f);
    EXPECT_EQ(angles.y, 0.2f);

    EXPECT_EQ(command(demo, "demostop"), "Demo play stopped");
    const std::string log = text("demo.log");
    EXPECT_EQ(testsupport::occurrences(log, "[Beginning of demo]\r\n"), 3);
    EXPECT_EQ(testsupport::occurrences(log, "0.500000\r\n"), 7);
    EXPECT_EQ(log.rfind("[Beginning of demo]\r\n0.500000\r\n", 0), 0u);
}

TEST_F(DemoRecorderTest, PartialRecordsAreIgnoredAndAFileWithoutARecordDoesNotPlay)
{
    std::vector<uint8_t> bytes = fixtures::demoFile({{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {3, 3, 3, 0, 0}});
    bytes.resize(45);  // two records and five bytes of a third
    ASSERT_TRUE(testsupport::writeFile(dir.file("partial.dem"), bytes));
    DemoRecorder demo;
    ASSERT_TRUE(demo.load("partial.dem"));
    EXPECT_EQ(demo.recordCount(), 2);
    EXPECT_EQ(demo.record(1).x, 2.0f);

    bytes.resize(19);
    ASSERT_TRUE(testsupport::writeFile(dir.file("short.dem"), bytes));
    ASSERT_TRUE(testsupport::writeFile(dir.file("empty.dem"), std::string()));
    DemoRecorder other;
    // A pipe is refused at once rather than waited on (the alarm ends the test otherwise).
    ASSERT_EQ(mkfifo(dir.file("pipe.dem").c_str(), 0600), 0);
    alarm(20);
    for (const char* line : {"demoplay short.dem", "demoplay empty.dem", "demoplay missing.dem", "demoplay pipe.dem"}) {
        EXPECT_EQ(command(other, line), "Error playing demo") << line;
        EXPECT_FALSE(other.playing) << line;
    }
    alarm(0);
}

TEST_F(DemoRecorderTest, CommandAnswers)
{
    DemoRecorder demo;
    EXPECT_EQ(command(demo, "demostop"), "No demo active");
    EXPECT_EQ(command(demo, "demorec"), "No filename specified");
    EXPECT_EQ(command(demo, "demoplay   "), "No filename specified");
    EXPECT_EQ(command(demo, "demorec no/such/folder/x.dem"), "Error recording demo");
    EXPECT_FALSE(demo.recording);

    EXPECT_EQ(command(demo, "DemoRec my demo.dat"), "Demo recording initialized");
    EXPECT_TRUE(demo.recording);
    EXPECT_EQ(command(demo, "demorec other.dat"), "Demo already being recorded");
    EXPECT_EQ(command(demo, "demoplay my demo.dat"), "Stop demo recording first");
    demo.recordFrame(Vector3(5, 0, 0), Vector3(0, 0, 0));
    EXPECT_EQ(command(demo, "demostop"), "Demo recording stopped");
    EXPECT_EQ(testsupport::readFile(dir.file("my demo.dat")).size(), 20u);  // the name keeps its space
    EXPECT_FALSE(testsupport::fileExists(dir.file("other.dat")));

    TextString answer;
    EXPECT_FALSE(demo.handleCommand("demos", answer));
    EXPECT_FALSE(demo.handleCommand("pos", answer));
    EXPECT_FALSE(demo.handleCommand("", answer));
}

TEST_F(DemoRecorderTest, WhilePlayingNeitherARecordingNorASecondPlaybackTakesTheLogOrTheFile)
{
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.dem"), fixtures::demoFile({{1, 0, 0, 0, 0}})));
    ASSERT_TRUE(testsupport::writeFile(dir.file("b.dem"), fixtures::demoFile({{2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}})));
    DemoRecorder demo;
    ASSERT_EQ(command(demo, "demoplay a.dem"), "Demo play initialized");
    Vector3 position, angles;
    demo.playFrame(0.25f, position, angles);

    EXPECT_EQ(command(demo, "demorec a.dem"), "Stop demo play first");
    EXPECT_EQ(command(demo, "demoplay b.dem"), "Stop demo play first");
    EXPECT_FALSE(demo.recording);
    EXPECT_EQ(demo.recordCount(), 1);  // still the demo that plays
    demo.playFrame(0.125f, position, angles);
    EXPECT_EQ(position.x, 1.0f);

    EXPECT_EQ(command(demo, "demostop"), "Demo play stopped");
    EXPECT_EQ(testsupport::readFile(dir.file("a.dem")), fixtures::demoFile({{1, 0, 0, 0, 0}}));
    EXPECT_EQ(text("demo.log"), "[Beginning of demo]\r\n0.250000\r\n[Beginning of demo]\r\n0.125000\r\n");
}

TEST_F(DemoRecorderTest, TrailingBlanksAreNotPartOfTheFileName)
{
    DemoRecorder demo;
    EXPECT_EQ(command(demo, "demorec take.dem  \t"), "Demo recording initialized");
    demo.stopRecording();
    EXPECT_TRUE(testsupport::fileExists(dir.file("take.dem")));
}
