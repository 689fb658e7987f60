// AtomicFile: a write that fails (the file-size limit standing in for a full disk) or is
// dropped leaves the old file as it was and no temporary file behind; a finished one
// replaces the file, keeping its permissions; a link at the name is replaced, or kept and
// its file replaced when it is to be followed; links planted at the temporary names are
// never written through; pipes are written in place; a writer's temporary file survives
// the sweep for stale ones while it is being written.
#include "framework/atomic_file.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScratchDir;

namespace {

// Drives AtomicFile through open, write and commit() on real files in a scratch folder, then
// judges it by the file's text and the exact list of names left there. The failing cases share
// writeTooMuch(), which runs under a file-size limit and hands its bool back as 0 or 1. The other
// tests keep the writer in view, so they can look at the target between write and commit().
const std::string OLD_TEXT = "the old contents\n";
const long long LIMIT_BYTES = 4096;

enum class Ending { WRITE_FAILS, STREAM_FAILS, DROPPED };

// Writes more than the limit allows through write() or stream(), or drops the writer after
// a first piece; true only when commit() claimed success.
bool writeTooMuch(const std::string& path, Ending ending)
{
    // 4 * 4096 = 16384 bytes, four times what the limit lets through.
    const std::string big(4 * LIMIT_BYTES, 'x');
    AtomicFile file(path.c_str());
    if (!file.isOpen())
        return false;
    // The results of write() and fwrite() are ignored, so commit() itself has to report a failure
    // that came earlier.
    switch (ending) {
    case Ending::WRITE_FAILS: file.write(big.data(), big.size()); break;
    case Ending::STREAM_FAILS: std::fwrite(big.data(), 1, big.size(), file.stream()); break;
    // Three bytes stay far below the limit; returning without commit() leaves the cleanup to the
    // destructor.
    case Ending::DROPPED: file.write("new", 3); return false;
    }
    return file.commit();
}

}  // namespace

TEST(AtomicFile, AFailedOrDroppedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const struct {
        const char* name;
        Ending ending;
        bool targetExists;
    } cases[] = {
        {"write() past the limit over an old file", Ending::WRITE_FAILS, true},
        {"stream() past the limit over an old file", Ending::STREAM_FAILS, true},
        {"dropped unfinished over an old file", Ending::DROPPED, true},
        {"write() past the limit, no old file", Ending::WRITE_FAILS, false},
        {"stream() past the limit, no old file", Ending::STREAM_FAILS, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so a leftover can't come from the case before.
        ScratchDir dir;
        const std::string target = dir.file("picture.png");
        if (c.targetExists) {
            ASSERT_TRUE(testsupport::writeFile(target, OLD_TEXT));
        }
        EXPECT_EQ(testsupport::runWithFileSizeLimit(LIMIT_BYTES, [&] { return writeTooMuch(target, c.ending); }), 0)
            << c.name;
        if (c.targetExists) {
            EXPECT_EQ(testsupport::readText(target), OLD_TEXT) << c.name;
            // Comparing the whole list catches a leftover temporary whatever its name.
            EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"picture.png"}) << c.name;
        } else {
            // With no old file, even an empty or partial target counts as a leftover.
            EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty()) << c.name;
        }
    }
}

TEST(AtomicFile, FailureLeavesErrnoWithTheReason)
{
    ScratchDir dir;
    const std::string target = dir.file("out.bmp");
    const int result = testsupport::runWithFileSizeLimit(LIMIT_BYTES, [&] {
        writeTooMuch(target, Ending::WRITE_FAILS);
        // Read after writeTooMuch() has returned, so the writer's destructor has already run and
        // must not have changed errno.
        return errno == EFBIG;
    });
    EXPECT_EQ(result, 1);
    AtomicFile missingFolder(dir.file("no/such/folder.png").c_str());
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_EQ(errno, ENOENT);
    // A folder as target is refused on opening, before anything is written.
    AtomicFile folder(dir.path().c_str());
    EXPECT_FALSE(folder.isOpen());
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty());
}

TEST(AtomicFile, CommitReplacesTheFileKeepingItsPermissions)
{
    ScratchDir dir;
    const std::string target = dir.file("real.tga");
    ASSERT_TRUE(testsupport::writeFile(target, OLD_TEXT));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    AtomicFile file(target.c_str());
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.write("new", 3));
    // Until the commit the old file is all there is to see.
    EXPECT_EQ(testsupport::readText(target), OLD_TEXT);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(testsupport::readText(target), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"real.tga"});
}

// Links planted where a writer will write, pointing at a file of someone else's: whatever
// the names, that file stays as it was and the output is a file of its own at its name. A
// link that is to be followed (the settings file in a dotfile repository) is the exception.
TEST(AtomicFile, LinksPlantedAtItsNamesAreNeverWrittenThrough)
{
    const std::string pid = std::to_string(getpid());
    const struct {
        const char* what;
        std::vector<std::string> planted;  // names of links to the victim
        LinkAtTarget link;
        bool victimReplaced;
    } cases[] = {
        {"the final name", {"out.png"}, LinkAtTarget::REPLACE, false},
        {"the first temporary name", {"out.png.tmp." + pid + ".0"}, LinkAtTarget::REPLACE, false},
        {"the first five temporary names",
         {"out.png.tmp." + pid + ".0", "out.png.tmp." + pid + ".1", "out.png.tmp." + pid + ".2",
          "out.png.tmp." + pid + ".3", "out.png.tmp." + pid + ".4"},
         LinkAtTarget::REPLACE,
         false},
        {"the final and the temporary name", {"out.png", "out.png.tmp." + pid + ".0"}, LinkAtTarget::REPLACE, false},
        {"a temporary name of a followed file", {"out.png.tmp." + pid + ".0"}, LinkAtTarget::FOLLOW, false},
        {"the final name, followed", {"out.png"}, LinkAtTarget::FOLLOW, true},
    };
    for (const auto& c : cases) {
        ScratchDir dir, elsewhere;
        const std::string victim = elsewhere.file("victim");
        ASSERT_TRUE(testsupport::writeFile(victim, OLD_TEXT));
        for (const std::string& name : c.planted)
            ASSERT_EQ(symlink(victim.c_str(), dir.file(name).c_str()), 0);
        const std::string target = dir.file("out.png");
        {
            AtomicFile file(target.c_str(), 0666, c.link);
            ASSERT_TRUE(file.isOpen()) << c.what;
            ASSERT_TRUE(file.write("new", 3)) << c.what;
            ASSERT_TRUE(file.commit()) << c.what;
        }
        EXPECT_EQ(testsupport::readText(victim), c.victimReplaced ? "new" : OLD_TEXT) << c.what;
        struct stat info;
        ASSERT_EQ(lstat(target.c_str(), &info), 0) << c.what;
        EXPECT_EQ(S_ISLNK(info.st_mode), c.victimReplaced) << c.what;  // a followed link stays a link
        EXPECT_EQ(testsupport::readText(target), "new") << c.what;
        // No temporary file of its own is left; the planted links are not its to remove.
        std::vector<std::string> expected = {"out.png"};
        for (const std::string& name : c.planted)
            if (name != "out.png")
                expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(testsupport::folderEntries(dir.path()), expected) << c.what;
        EXPECT_EQ(testsupport::folderEntries(elsewhere.path()), std::vector<std::string>{"victim"}) << c.what;
    }
}

TEST(AtomicFile, APipeIsWrittenInPlace)
{
    ScratchDir dir;
    const std::string pipe = dir.file("frames.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The read end comes first, since opening a pipe for writing blocks or fails without a reader;
    // O_NONBLOCK lets this open return with no writer yet.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        AtomicFile file(pipe.c_str());
        ASSERT_TRUE(file.isOpen());
        // An empty name means no temporary: a file moved over the pipe would never reach its
        // reader.
        EXPECT_TRUE(file.temporary().empty());
        ASSERT_TRUE(file.write("abc", 3));
        EXPECT_TRUE(file.commit());
    }
    // Three bytes and a zero left from the initializer make a terminated string.
    char got[4] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 3);
    EXPECT_STREQ(got, "abc");
    close(reader);
    struct stat info;
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(AtomicFile, TheSweepForStaleTemporariesLeavesAFileBeingWritten)
{
    ScratchDir dir;
    const std::string target = dir.file("settings.toml");
    const std::string stale = target + ".tmp.999999.0";
    ASSERT_TRUE(testsupport::writeFile(stale, "left by a killed writer"));

    AtomicFile file(target.c_str());
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.write("whole", 5));
    // The sweep runs between write and commit(), while the stale file and the live temporary lie
    // side by side.
    removeStaleTemporaries(target);
    EXPECT_FALSE(testsupport::fileExists(stale));
    EXPECT_TRUE(testsupport::fileExists(file.temporary()));
    // The temporary must still be usable after the sweep, not merely present.
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(testsupport::readText(target), "whole");
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"settings.toml"});
}
