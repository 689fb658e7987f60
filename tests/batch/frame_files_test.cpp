// The export's frame names, and the folder tidied around an export: only this program's own
// frame names count as frames, only regular files past the new count are removed, and only
// temporary files of frames and music that no running export holds are swept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/frame_files.h"
#include "tests/support/test_support.h"

// Accepted names must also survive the way back: the index read from a name has to build that very
// name again. Digits are padded to five and grow only past 99999, so 42 is frame_00042.png, while
// frame_000042.png with its needless zero is refused.
TEST(FrameFiles, OnlyTheProgramsOwnFrameNamesAreFrames)
{
    const struct {
        const char* name;
        long index;  // −1: not a frame name
    } cases[] = {
        {"frame_00000.png", 0},
        {"frame_00042.png", 42},
        {"frame_99999.png", 99999},
        {"frame_123456.png", 123456},
        {"frame_0042.png", -1},
        {"frame_000042.png", -1},
        {"frame_-0001.png", -1},
        {"frame_+0001.png", -1},
        {"frame_ 0001.png", -1},
        {"frame_00001.PNG", -1},
        {"frame_00001.png.tmp.1.0", -1},
        {"Frame_00001.png", -1},
        {"frame_00001.jpg", -1},
        {"frame_.png", -1},
        {"music.wav", -1},
        {"frame_99999999999999999999.png", -1},
    };
    for (const auto& c : cases) {
        // A value none of the cases expects, so a call that returns true without storing an index
        // fails the comparison below.
        long index = -7;
        EXPECT_EQ(isExportedFrameName(c.name, &index), c.index >= 0) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index) << c.name;
            EXPECT_EQ(exportedFramePath("/out", c.index), std::string("/out/") + c.name);
        }
    }
}

TEST(FrameFiles, TheFramesOfALongerExportPastTheNewCountAreRemovedAndNothingElse)
{
    testsupport::ScratchDir dir, elsewhere;
    // Frames 0 to 7 exist; a new count of 3 keeps 0, 1 and 2, so 3 to 7 go and five removals are
    // reported.
    for (long i = 0; i < 8; ++i)
        ASSERT_TRUE(testsupport::writeFile(exportedFramePath(dir.path(), i), "old"));
    const std::vector<std::string> kept = {"frame_0009.png", "frame_00010.png.keep", "notes.txt", "music.wav"};
    for (const std::string& name : kept)
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), "mine"));
    // A link and a folder under frame names are not frames to remove.
    ASSERT_TRUE(testsupport::writeFile(elsewhere.file("victim"), "precious"));
    // Index 11 lies past the new count, so only its being a link saves this entry; the victim's
    // text, read back later, shows that the target was not touched either.
    ASSERT_EQ(symlink(elsewhere.file("victim").c_str(), dir.file("frame_00011.png").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("frame_00012.png").c_str(), 0700), 0);

    const RemovedFrames removed = removeFramesFrom(dir.path(), 3);
    EXPECT_EQ(removed.count, 5);
    EXPECT_EQ(removed.first, 3);
    EXPECT_EQ(removed.last, 7);
    std::vector<std::string> expected = {"frame_00000.png", "frame_00001.png", "frame_00002.png", "frame_00011.png",
                                         "frame_00012.png"};
    expected.insert(expected.end(), kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::folderEntries(dir.path()), expected);
    EXPECT_EQ(testsupport::readText(elsewhere.file("victim")), "precious");
    // A second run finds nothing left to remove, and a missing folder counts as zero removals.
    EXPECT_EQ(removeFramesFrom(dir.path(), 3).count, 0);
    EXPECT_EQ(removeFramesFrom(dir.file("missing"), 0).count, 0);
}

TEST(FrameFiles, TemporariesOfAKilledExportAreSweptAndALiveOneIsNot)
{
    testsupport::ScratchDir dir;
    const std::vector<std::string> stale = {"frame_00003.png.tmp.4242.0", "music.wav.tmp.4242.0"};
    // Near misses: four digits instead of five, a temporary of a file that is neither frame nor
    // music, and a finished frame without the temporary ending.
    const std::vector<std::string> others = {"frame_0003.png.tmp.4242.0", "notes.txt.tmp.4242.0", "frame_00003.png"};
    for (const std::string& name : stale)
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), "x"));
    for (const std::string& name : others)
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), "x"));
    const std::string live = dir.file("frame_00004.png.tmp.4243.0");
    ASSERT_TRUE(testsupport::writeFile(live, "x"));
    const int liveFd = open(live.c_str(), O_RDONLY);
    // The lock belongs to this open of the file, so another open conflicts with it even inside the
    // same process. That lets the test play the running export itself; the descriptor must stay
    // open until the sweep is over, because closing it drops the lock.
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    removeStaleExportTemporaries(dir.path());
    for (const std::string& name : stale)
        EXPECT_FALSE(testsupport::fileExists(dir.file(name))) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(testsupport::fileExists(dir.file(name))) << name;
    EXPECT_TRUE(testsupport::fileExists(live));
    close(liveFd);
}
