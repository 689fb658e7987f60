// TemporaryFile and the sweeps: names within the limits of a name and of a path however long
// the target's are, endings kept for programs that pick a format by the name, stale files
// of killed writers told from live ones and from other names, and nothing left behind.
#include "framework/atomic_file.h"
#include "framework/temporary_file.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScratchDir;

namespace {

// A folder below dir whose path is exactly `length` bytes long (made of parts of 200).
std::string folderOfLength(const ScratchDir& dir, size_t length)
{
    std::string path = dir.path();
    while (path.size() + 1 + 200 + 1 < length) {
        path += "/" + std::string(200, 'q');
        mkdir(path.c_str(), 0700);
    }
    path += "/" + std::string(length - path.size() - 1, 'r');
    mkdir(path.c_str(), 0700);
    return path;
}

bool existsBelow(const std::string& folder, const std::string& name)
{
    // Opened relative to its folder: the whole path may be longer than a call takes.
    const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY);
    struct stat info;
    const bool found = fd >= 0 && fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    if (fd >= 0)
        close(fd);
    return found;
}

}  // namespace

TEST(TemporaryFile, LongNamesAndLongPathsAreWrittenWhole)
{
    const struct {
        const char* what;
        size_t folderLength;  // 0: the scratch folder itself
        size_t nameLength;
    } cases[] = {
        {"a name of 250 bytes", 0, 250},
        {"a name of 255 bytes, the most there may be", 0, 255},
        {"a path of 4086 bytes", 4070, 15},
        {"a path of 4101 bytes, longer than a call takes", 4085, 15},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string folder = c.folderLength ? folderOfLength(dir, c.folderLength) : dir.path();
        const std::string name = std::string(c.nameLength - 4, 'n') + ".png";
        const std::string target = folder + "/" + name;
        AtomicFile file(target.c_str());
        ASSERT_TRUE(file.isOpen()) << c.what << ": " << std::strerror(errno);
        EXPECT_LE(nameOf(file.temporary()).size(), 255u) << c.what;
        ASSERT_TRUE(file.write("whole", 5)) << c.what;
        ASSERT_TRUE(file.commit()) << c.what << ": " << std::strerror(errno);
        EXPECT_TRUE(existsBelow(folder, name)) << c.what;
        if (!c.folderLength) {
            EXPECT_EQ(testsupport::readText(target), "whole") << c.what;
            EXPECT_EQ(testsupport::folderEntries(folder), std::vector<std::string>{name}) << c.what;
        }
    }
}

TEST(TemporaryFile, EndsWithTheEndingAskedForAndGoesWhenDropped)
{
    ScratchDir dir;
    const std::string target = dir.file("show.mp4");
    {
        TemporaryFile file;
        ASSERT_TRUE(file.create(target, 0600, ".wav"));
        const std::string name = nameOf(file.path());
        EXPECT_EQ(name.compare(0, 13, "show.mp4.tmp."), 0) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".wav");
        ASSERT_TRUE(file.write("RIFF", 4));
        EXPECT_EQ(testsupport::readText(file.path()), "RIFF");
        struct stat info;
        ASSERT_EQ(stat(file.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty());

    TemporaryFile file;
    EXPECT_FALSE(file.create(target, 0600, "wav"));    // no point
    EXPECT_FALSE(file.create(target, 0600, ".w/av"));  // not letters and digits
    EXPECT_FALSE(file.create(target, 0600, ".12"));    // no letter
    EXPECT_FALSE(file.create(dir.file("no/such/folder/x"), 0600));
    EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty());
}

TEST(TemporaryFile, TheSweepRemovesStaleFilesOfItsTargetOnly)
{
    ScratchDir dir;
    const std::string longName = std::string(251, 'v') + ".mp4";  // its temporary names are cut
    const std::string cutStale = longName.substr(0, 255 - std::string(".tmp.77.0.wav").size()) + ".tmp.77.0.wav";
    const struct {
        std::string name;
        bool stale;  // a temporary file of show.mp4 (or of the long name) that no writer holds
    } files[] = {
        {"show.mp4.tmp.123.0", true},
        {"show.mp4.tmp.123.1.mp4", true},
        {"show.mp4.tmp.9.14.wav", true},
        {"show.mp4.tmp.123.0.3gp", true},
        {cutStale, true},
        {"show.mp4", false},
        {"show.mp4.tmp.1.2.3", false},    // the ending needs a letter
        {"show.mp4.tmp.123.mp4", false},  // no counter
        {"show.mp4.tmp..0", false},
        {"show.mp4.tmp.1.0.a-b", false},
        {"other.mp4.tmp.123.0", false},
        {"show.mp4x.tmp.123.0", false},
        {".show.mp4.tmp.123.0", false},
    };
    for (const auto& f : files)
        ASSERT_TRUE(testsupport::writeFile(dir.file(f.name), "x")) << f.name;
    // One that a live writer holds stays too.
    const std::string live = dir.file("show.mp4.tmp.55.0.mp4");
    ASSERT_TRUE(testsupport::writeFile(live, "x"));
    const int liveFd = open(live.c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    removeStaleTemporaries(dir.file("show.mp4"));
    removeStaleTemporaries(dir.file(longName));
    for (const auto& f : files)
        EXPECT_EQ(testsupport::fileExists(dir.file(f.name)), !f.stale) << f.name;
    EXPECT_TRUE(testsupport::fileExists(live));
    close(liveFd);

    // By a rule on the target's name: the other.mp4's goes, the rest stays.
    removeStaleTemporariesIn(dir.path(), [](const std::string& target) { return target == "other.mp4"; });
    EXPECT_FALSE(testsupport::fileExists(dir.file("other.mp4.tmp.123.0")));
    EXPECT_TRUE(testsupport::fileExists(dir.file("show.mp4x.tmp.123.0")));
    EXPECT_TRUE(testsupport::fileExists(live));
}

TEST(TemporaryFile, PutInPlaceReplacesALinkAtTheTarget)
{
    ScratchDir dir, elsewhere;
    const std::string victim = elsewhere.file("victim");
    ASSERT_TRUE(testsupport::writeFile(victim, "precious"));
    const std::string target = dir.file("v.mp4");
    ASSERT_EQ(symlink(victim.c_str(), target.c_str()), 0);
    TemporaryFile file;
    ASSERT_TRUE(file.create(target, 0644, ".mp4"));
    ASSERT_TRUE(file.write("video", 5));
    ASSERT_TRUE(file.putInPlace());
    EXPECT_FALSE(file.putInPlace());
    file.remove();  // put in place: nothing to remove
    struct stat info;
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(testsupport::readText(target), "video");
    EXPECT_EQ(testsupport::readText(victim), "precious");
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"v.mp4"});
}

TEST(TemporaryFile, TheEndingOfANameIsItsLastPointAndLettersOrDigits)
{
    const struct {
        const char* path;
        const char* ending;
    } cases[] = {
        {"out/show.mp4", ".mp4"},
        {"show.tar.mkv", ".mkv"},
        {"3gp.3gp", ".3gp"},
        {"show", ""},
        {"out/.mp4", ""},
        {"out.d/show", ""},
        {"show.", ""},
        {"show.123", ""},
        {"show.m-4", ""},
        {"show.abcdefghijklmnop", ".abcdefghijklmnop"},
        {"show.abcdefghijklmnopq", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(fileEnding(c.path), c.ending) << c.path;
}
