// AtomicFile: a write that fails (the file-size limit standing in for a full disk) or is
// dropped leaves the old file as it was and no temporary file behind; a finished one
// replaces the file, keeping its permissions and a link to it; pipes are written in place;
// a writer's temporary file survives the sweep for stale ones while it is being written.
#include "framework/atomic_file.h"
#include "tests/support/test_support.h"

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

TEST(AtomicFile, CommitReplacesTheFileKeepingItsPermissionsAndALinkToIt)
{
    ScratchDir dir;
    const std::string real = dir.file("real.tga");
    const std::string link = dir.file("link.tga");
    ASSERT_TRUE(testsupport::writeFile(real, OLD_TEXT));
    // 0640 differs from the usual mode of a new file, so a replacement with default permissions
    // would show.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

    AtomicFile file(link.c_str());
    ASSERT_TRUE(file.isOpen());
    // The link is resolved first; replacing the link's own name would turn it into a plain file.
    EXPECT_EQ(file.target(), real);
    ASSERT_TRUE(file.write("new", 3));
    // Until the commit the old file is all there is to see.
    EXPECT_EQ(testsupport::readText(real), OLD_TEXT);
    ASSERT_TRUE(file.commit());

    EXPECT_EQ(testsupport::readText(real), "new");
    struct stat info;
    // lstat() looks at the link itself, while the stat() below follows it to the real file.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::folderEntries(dir.path()), (std::vector<std::string>{"link.tga", "real.tga"}));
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
