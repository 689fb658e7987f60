// SettingsStore on a temporary XDG_CONFIG_HOME: defaults on a missing or damaged file,
// case-insensitive names, values of other programs kept, damaged files kept aside and
// reported, unwritable locations.
#include "framework/settings_file.h"
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

// Joins the given number of copies of part; zero or fewer gives an empty string. The tests use it
// to build keys nested hundreds of thousands of levels deep and long runs of dots.
std::string repeat(const std::string& part, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += part;
    return s;
}

using testsupport::readText;

// Tests using this fixture each get a new instance from GoogleTest, so a settings file written by
// one is not carried over to the next through these members.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Has to stay declared before dir: members are initialised in declaration order, and dir's
    // initialiser calls a method of settings.
    testsupport::ScratchSettings settings;
    const ScratchDir& dir = settings.dir();
    std::string file() const { return settings.file(); }
    // ASSERT_TRUE returns from the function it stands in, which must return void. A failed write
    // therefore marks the test as failed and ends this helper, while the calling test body goes
    // on.
    void writeSettings(const std::string& text) { ASSERT_TRUE(settings.write(text)); }
};

}  // namespace

TEST(SettingsFilePath, FollowsXdgThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_CONFIG_HOME wins. If it is unset, empty or relative, the path is built from
    // HOME plus "/.config". With neither usable the path is empty, which stands for having no
    // place to store settings.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/Quorl/settings.toml"},
        {nullptr, "/home/u", "/home/u/.config/Quorl/settings.toml"},
        {"", "/home/u", "/home/u/.config/Quorl/settings.toml"},
        {"relative/cfg", "/home/u", "/home/u/.config/Quorl/settings.toml"},  // must be absolute
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The environment changes on every pass within one process, so the expected paths hold
        // only if settingsFilePath reads the variables at each call and keeps no earlier result.
        EnvGuard xdg("XDG_CONFIG_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(settingsFilePath(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The folder name is state of the whole process, not of one store. The test therefore checks the
// name it starts from and sets it back at the end.
TEST(SettingsFolder, AProgramOfItsOwnNamesTheFolderOfItsSettings)
{
    EnvGuard xdg("XDG_CONFIG_HOME", "/cfg");
    ASSERT_STREQ(settingsFolderName(), "Quorl");
    ASSERT_TRUE(setSettingsFolderName("My Scene"));
    EXPECT_EQ(settingsFilePath(), "/cfg/My Scene/settings.toml");
    // Names that would leave the user's folder, or name none, are refused and change nothing.
    for (const char* bad : {"", ".", "..", "a/b", "/abs"})
        EXPECT_FALSE(setSettingsFolderName(bad)) << bad;
    EXPECT_FALSE(setSettingsFolderName(nullptr));
    // One character more than the 255 bytes Linux allows in a single file name, so a folder of
    // this name could not be created.
    EXPECT_FALSE(setSettingsFolderName(std::string(256, 'x').c_str()));
    EXPECT_STREQ(settingsFolderName(), "My Scene");
    // Other tests in this process spell out "Quorl" in the paths they build and would look in the
    // wrong folder if the changed name stayed.
    ASSERT_TRUE(setSettingsFolderName("Quorl"));
    EXPECT_EQ(settingsFilePath(), "/cfg/Quorl/settings.toml");
}

TEST_F(SettingsStoreTest, MissingFileKeepsDefaultsAndFirstSaveCreatesFolders)
{
    SettingsStore store;
    // A missing file is not an error: load succeeds with no values. It returns false for a file
    // that is there but cannot be used.
    EXPECT_TRUE(store.load());
    int32_t width = 1024;
    // A read that finds nothing returns false and leaves the variable alone. This is how defaults
    // work: the caller puts the default in first and may ignore the result.
    EXPECT_FALSE(store.readInt("Width", &width));
    EXPECT_EQ(width, 1024);

    EXPECT_TRUE(store.writeInt("Width", 800));
    EXPECT_TRUE(store.save());

    // A second store has only the file to read from, so the value it finds shows that the save
    // reached the disk and not just the first store's memory.
    SettingsStore again;
    EXPECT_TRUE(again.load());
    EXPECT_TRUE(again.readInt("Width", &width));
    EXPECT_EQ(width, 800);
}

TEST_F(SettingsStoreTest, ReadsOnlyIntegersWithinThirtyTwoBits)
{
    // Both ends of the 32-bit range are paired with the number just outside it. An integer that
    // does not fit counts as not found rather than being cut down or clamped, and a number inside
    // quotes is not converted.
    writeSettings(
        "Neg = -2147483648\n"
        "Max = 2147483647\n"
        "TooBig = 2147483648\n"
        "TooSmall = -2147483649\n"
        "Hex = 0x10\n"
        "Text = \"12\"\n"
        "Float = 1.5\n"
        "Bool = true\n"
        "Zero = 0\n"
        "Seven = 7\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    struct Case {
        const char* name;
        bool found;
        int32_t value;
    };
    const Case cases[] = {
        {"Neg", true, INT32_MIN}, {"Max", true, INT32_MAX}, {"TooBig", false, 99},
        {"TooSmall", false, 99},  {"Hex", true, 16},        {"Text", false, 99},
        {"Float", false, 99},     {"Bool", false, 99},      {"Missing", false, 99},
    };
    for (const Case& c : cases) {
        // 99 is none of the stored numbers, so finding it afterwards shows that a refused read
        // wrote nothing.
        int32_t value = 99;
        EXPECT_EQ(store.readInt(c.name, &value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    uint32_t unsignedValue = 5;
    // An unsigned target receives the same 32 bits: -2147483648 plus 2^32 is 2147483648, or
    // 0x80000000. Values above INT32_MAX therefore have to be stored in their negative form to be
    // readable.
    EXPECT_TRUE(store.readInt("Neg", &unsignedValue));
    EXPECT_EQ(unsignedValue, 0x80000000u);

    // The flag holds the opposite of the expected result before each read, true before Zero and
    // false before Seven, so a read that wrote nothing would show. Any doubt about 7 is settled
    // too: it reads as true, not only 1 does.
    bool flag = true;
    EXPECT_TRUE(store.readFlag("Zero", &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(store.readFlag("Seven", &flag));
    EXPECT_TRUE(flag);
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndWritesKeepTheStoredSpelling)
{
    writeSettings("mousespeed = 3\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    int32_t speed = 5;
    EXPECT_TRUE(store.readInt("MouseSpeed", &speed));
    EXPECT_EQ(speed, 3);

    store.writeInt("MOUSESPEED", 9);
    ASSERT_TRUE(store.save());
    const std::string text = readText(file());
    // std::string::find respects case, so this pair of checks tells the spellings apart: the new
    // value must stand under the name already in the file, and the spelling passed to writeInt
    // must not appear at all.
    EXPECT_NE(text.find("mousespeed = 9"), std::string::npos) << text;
    EXPECT_EQ(text.find("MOUSESPEED"), std::string::npos) << text;
}

// TOML keys are case-sensitive, so a file with three spellings of one name parses, while the store
// treats them as a single name. If a write changed just one of them, a later read could still meet
// an old value.
TEST_F(SettingsStoreTest, WriteDropsOtherSpellingsSoReadsSeeTheNewValue)
{
    // A hand-edited file may hold two spellings of one name; after a write only one remains.
    writeSettings("Width = 1\nwidth = 2\nWIDTH = 3\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    store.writeInt("width", 640);
    ASSERT_TRUE(store.save());

    SettingsStore again;
    ASSERT_TRUE(again.load());
    ASSERT_EQ(again.entries().size(), 1u);
    // The name written matches the second stored spelling exactly, and that is the one left after
    // the other two are dropped.
    EXPECT_EQ(again.entries()[0].name, "width");
    for (const char* spelling : {"Width", "width", "WIDTH", "wIdTh"}) {
        int32_t value = 0;
        EXPECT_TRUE(again.readInt(spelling, &value));
        EXPECT_EQ(value, 640) << spelling;
    }
}

// A save writes back the whole document, not just the values this program uses. Floats, arrays,
// tables and integers beyond 32 bits must survive a change to an unrelated name.
TEST_F(SettingsStoreTest, SaveKeepsValuesAndTypesTheProgramDoesNotKnow)
{
    writeSettings(
        "Title = \"a b\"\n"
        "Gamma = 2.2\n"
        "List = [1, 2, 3]\n"
        "Big = 9000000000\n"
        "Width = 800\n"
        "[Extra]\n"
        "Inner = \"x\"\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    store.writeInt("Width", 1280);
    ASSERT_TRUE(store.save());

    SettingsStore again;
    ASSERT_TRUE(again.load());
    TextString title;
    EXPECT_TRUE(again.readString("Title", &title));
    EXPECT_STREQ(title.c_str(), "a b");
    int32_t width = 0;
    EXPECT_TRUE(again.readInt("Width", &width));
    EXPECT_EQ(width, 1280);

    const std::vector<SettingsEntry> entries = again.entries();
    // The six are the five plain values and Extra. A table counts as one entry of type OTHER, and
    // the Inner value inside it is not listed by itself.
    ASSERT_EQ(entries.size(), 6u);
    std::string summary;
    for (const SettingsEntry& e : entries)
        summary += e.name + ":" + std::to_string(static_cast<int>(e.type)) + " ";
    // Byte order of names; INTEGER 0, STRING 1, OTHER 2.
    EXPECT_EQ(summary, "Big:0 Extra:2 Gamma:2 List:2 Title:1 Width:0 ") << readText(file());
    // Entries carry the full 64-bit number and the type INTEGER, although readInt would refuse
    // this value as too large for its 32-bit target.
    EXPECT_EQ(entries[0].integer, 9000000000LL);
    // Gamma and the contents of Extra have no integer or string entry to compare, so they are
    // looked for in the text of the file.
    const std::string text = readText(file());
    EXPECT_NE(text.find("Inner = "), std::string::npos) << text;
    EXPECT_NE(text.find("2.2"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, StringsRoundTrip)
{
    // The texts include what a TOML writer has to escape or quote with care: quotes, backslashes,
    // a carriage return, control characters, and runs of three quotes that would end a multi-line
    // string early. The last one has UTF-8 sequences of two, three and four bytes.
    const char* texts[] = {
        "",
        "plain",
        "with \"quotes\" and 'apostrophes'",
        "back\\slash",
        "line one\nline two\r\n",
        "tab\tand\x01control",
        "three '''quotes''' and \"\"\"more\"\"\"",
        "unicode \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
    };
    SettingsStore store;
    ASSERT_TRUE(store.load());
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        ASSERT_TRUE(store.writeString(("S" + std::to_string(i)).c_str(), texts[i]));
    ASSERT_TRUE(store.save());

    SettingsStore again;
    ASSERT_TRUE(again.load()) << readText(file());
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        TextString value;
        // Written as "S0", "S1" and so on but read back as "s0", "s1", so the lookup must ignore
        // case for strings as it does for integers.
        EXPECT_TRUE(again.readString(("s" + std::to_string(i)).c_str(), &value));
        EXPECT_STREQ(value.c_str(), texts[i]);
    }
}

TEST_F(SettingsStoreTest, NamesThatNeedQuotingRoundTrip)
{
    // None of these can stand as a bare TOML key, not even the empty name. Without quotes,
    // "dot.ted" would become a table dot holding ted, and "#hash" would start a comment.
    const char* names[] = {"with space", "dot.ted", "quote\"d", "back\\slash", "\xC3\xBCmlaut", "", "x=y", "#hash"};
    SettingsStore store;
    ASSERT_TRUE(store.load());
    int32_t n = 0;
    for (const char* name : names)
        ASSERT_TRUE(store.writeInt(name, ++n)) << name;
    ASSERT_TRUE(store.save());

    SettingsStore again;
    ASSERT_TRUE(again.load()) << readText(file());
    // The count shows that no name was lost, split into a table or merged with another. The loop
    // below then checks that each still has its own number, from 1 to 8 in the order of the array.
    EXPECT_EQ(again.entries().size(), sizeof names / sizeof names[0]);
    n = 0;
    for (const char* name : names) {
        int32_t value = 0;
        EXPECT_TRUE(again.readInt(name, &value)) << name;
        EXPECT_EQ(value, ++n) << name;
    }
}

// TOML files must be valid UTF-8, so one bad string in the file would make all of it unreadable at
// the next load. The check therefore belongs to the write, which returns false and stores nothing.
TEST_F(SettingsStoreTest, RefusesTextTheFileCannotHold)
{
    SettingsStore store;
    ASSERT_TRUE(store.load());
    // Four kinds of invalid UTF-8: bytes that occur in no sequence, a three-byte sequence cut
    // after two, the surrogate U+D800, and "/" encoded in two bytes where one is enough.
    EXPECT_FALSE(store.writeString("Bad", "\xFF\xFE"));
    EXPECT_FALSE(store.writeString("Truncated", "ab\xE2\x82"));
    EXPECT_FALSE(store.writeString("Surrogate", "\xED\xA0\x80"));
    EXPECT_FALSE(store.writeString("Overlong", "\xC0\xAF"));
    EXPECT_FALSE(store.writeInt("\xFFname", 1));
    EXPECT_TRUE(store.writeString("Good", "ok"));
    ASSERT_TRUE(store.save());
    SettingsStore again;
    EXPECT_TRUE(again.load());
    // Only "Good" is in the file: the refused writes left no entry behind and did not keep the
    // save from succeeding.
    EXPECT_EQ(again.entries().size(), 1u);
}

TEST_F(SettingsStoreTest, RemoveTakesEverySpelling)
{
    writeSettings("Speed = 1\nspeed = 2\nOther = 3\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.removeValue("SPEED"));
    // The first call took both "Speed" and "speed", so nothing is left to match and the result is
    // false. Had it removed one spelling per call, this would return true.
    EXPECT_FALSE(store.removeValue("SPEED"));
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].name, "Other");
}

TEST_F(SettingsStoreTest, DamagedFileIsReportedKeptAsideAndReplacedOnFirstSave)
{
    const std::string damaged = "Width = 800\nHeight = = 600\n";
    writeSettings(damaged);

    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_FALSE(store.load());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(file() + ":2:"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

    int32_t width = 1024;
    // Width stands on a valid line ahead of the error and is still not found. A file is taken
    // whole or not at all, so the program never runs on half of its settings.
    EXPECT_FALSE(store.readInt("Width", &width));
    EXPECT_EQ(width, 1024);
    // Reading alone never touches the user's text.
    EXPECT_EQ(readText(file()), damaged);
    EXPECT_FALSE(testsupport::fileExists(file() + ".bad"));

    store.writeInt("MouseSpeed", 7);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(file() + ".bad"), damaged);

    SettingsStore again;
    EXPECT_TRUE(again.load());
    // Only the new value is there; nothing was salvaged from the damaged text, which now lives in
    // the ".bad" file.
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.entries()[0].name, "MouseSpeed");
}

TEST_F(SettingsStoreTest, AnEarlierBadFileIsNotOverwritten)
{
    writeSettings("first = \n");
    testing::internal::CaptureStderr();
    {
        // No value is written between load and save, yet the save still moves the damaged file
        // aside.
        SettingsStore store;
        store.load();
        store.save();
    }
    writeSettings("second = [\n");
    {
        SettingsStore store;
        store.load();
        store.save();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(file() + ".bad"), "first = \n");
    // With ".bad" already taken, the second damaged file gets a numbered name, and both texts
    // remain for the user to recover.
    EXPECT_EQ(readText(file() + ".bad.2"), "second = [\n");
}

TEST_F(SettingsStoreTest, FilesThatAreNotTextSettingsCountAsDamaged)
{
    struct Case {
        const char* label;
        std::string contents;
    };
    const Case cases[] = {
        {"binary", std::string("\x00\x01\x02\xFF", 4)},
        {"invalid utf-8", "Title = \"\xFF\"\n"},
        {"oversized", "A = 1\n" + std::string(SettingsStore::MAX_FILE_BYTES, '#')},
        {"duplicate key", "A = 1\nA = 2\n"},
        // Deep nesting overflowed the parser's stack before it was refused.
        {"deep table header", "[a" + repeat(".a", 200000) + "]\nx = 1\n"},
        {"deep dotted key", std::string("A = 1\na") + repeat(".a", 200000) + " = 1\n"},
        {"deep inline tables", "x = [\n" + repeat("{a.a = [\n", 100000)},
        // Each statement is short, but together they nest deeper than a save could write
        // back in statements the store reads.
        {"deep over two statements", "[a" + repeat(".a", 600) + "]\nb" + repeat(".b", 600) + " = 1\n"},
    };
    for (const Case& c : cases) {
        writeSettings(c.contents);
        testing::internal::CaptureStderr();
        SettingsStore store;
        EXPECT_FALSE(store.load()) << c.label;
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(file()), std::string::npos) << c.label << ": " << report;
        // Several of these files begin with a valid "A = 1", which must not be left behind as an
        // entry when the rest is refused.
        EXPECT_TRUE(store.entries().empty()) << c.label;
        unlink(file().c_str());
    }
}

// The counterpart of the deep nesting cases: 5000 dots would be far too deep as a dotted key, but
// inside comments, the four kinds of strings and a quoted key they are plain text. A depth check
// must follow the quoting to tell them apart.
TEST_F(SettingsStoreTest, DotsInStringsAndCommentsAreNotNesting)
{
    const std::string dots = repeat(".", 5000);
    writeSettings("# " + dots +
                  "\n"
                  "Basic = \"" +
                  dots + "\\\"" + dots +
                  "\"\n"
                  "Literal = '" +
                  dots +
                  "'\n"
                  "Multi = \"\"\"\n" +
                  dots + "\n" + dots +
                  "\"\"\"\n"
                  "MultiLiteral = '''\n" +
                  dots +
                  "'''\n"
                  "\"" +
                  dots +
                  "\" = 1\n"
                  "Float = 1.5\n"
                  "[table.sub]\n"
                  "Inner = 2\n");
    SettingsStore store;
    ASSERT_TRUE(store.load());
    // Basic, Literal, Multi, MultiLiteral, the key made of dots, Float, and table, which counts
    // once with its sub-table inside it.
    EXPECT_EQ(store.entries().size(), 7u);
    TextString basic;
    ASSERT_TRUE(store.readString("Basic", &basic));
    // 5000 dots, one quote and 5000 dots. The backslash before the quote is gone after parsing,
    // and the quote it escapes does not end the string, so the second run of dots belongs to the
    // value too.
    EXPECT_EQ(basic.length, 10001);
}

// On Linux a folder can be opened for reading and fails only at the first read, so the kind of
// file is checked to give the user the real reason.
TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsNotAFile)
{
    mkdir((dir.path() + "/Quorl").c_str(), 0700);
    mkdir(file().c_str(), 0700);
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_FALSE(store.load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
}

// A pipe without a writer would block the start for ever: it is refused at once (the
// alarm ends the test otherwise), and the next save keeps it aside and writes a file.
TEST_F(SettingsStoreTest, APipeInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    mkdir((dir.path() + "/Quorl").c_str(), 0700);
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    alarm(20);
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_FALSE(store.load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    store.writeInt("Width", 640);
    EXPECT_TRUE(store.save());
    alarm(0);
    struct stat info;
    // lstat looks at the name without opening it, so it cannot block on the pipe. Finding a pipe
    // here shows that it was renamed as it was, with no attempt to copy its contents.
    ASSERT_EQ(lstat((file() + ".bad").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    SettingsStore again;
    ASSERT_TRUE(again.load());
    int32_t width = 0;
    EXPECT_TRUE(again.readInt("Width", &width));
    EXPECT_EQ(width, 640);
}

// A rename onto the settings path itself would replace the link with a regular file and leave the
// user's real file at its old contents. The save has to work on the file the link points to.
TEST_F(SettingsStoreTest, SaveThroughASymbolicLinkKeepsTheLink)
{
    mkdir((dir.path() + "/Quorl").c_str(), 0700);
    const std::string target = dir.path() + "/dotfiles-settings.toml";
    ASSERT_TRUE(testsupport::writeFile(target, "Width = 1\n"));
    ASSERT_EQ(symlink(target.c_str(), file().c_str()), 0);

    SettingsStore store;
    ASSERT_TRUE(store.load());
    store.writeInt("Width", 2);
    ASSERT_TRUE(store.save());
    struct stat info;
    // lstat describes the link itself; stat would follow it and report the target, a regular file,
    // in either case.
    ASSERT_EQ(lstat(file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(readText(target).find("Width = 2"), std::string::npos);
}

// A save killed before its rename leaves its temporary file; the next start removes it,
// however new it is, but never the file of a save that is being written now (whose writer
// holds its lock) nor files of other names.
TEST_F(SettingsStoreTest, LoadRemovesTemporariesOfKilledSavesOnly)
{
    mkdir((dir.path() + "/Quorl").c_str(), 0700);
    const std::string stale = file() + ".tmp.999.0";
    const std::string live = file() + ".tmp.998.0";
    // Near misses of the temporary name, which is the settings path, ".tmp." and exactly two
    // numbers: another base name, a word in place of the numbers, and three numbers.
    const std::string others[] = {dir.path() + "/Quorl/notes.tmp.1", file() + ".tmp.mine", file() + ".tmp.1.2.3"};
    for (const std::string& path : {stale, live})
        ASSERT_TRUE(testsupport::writeFile(path, "x"));
    for (const std::string& path : others)
        ASSERT_TRUE(testsupport::writeFile(path, "x"));
    const int liveFd = open(live.c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    // A flock lock belongs to this one opening of the file. When the store opens the same file
    // again it meets the lock as another process would, so a single process can play both the
    // writer and the cleaner.
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    SettingsStore store;
    EXPECT_TRUE(store.load());
    EXPECT_FALSE(testsupport::fileExists(stale));
    EXPECT_TRUE(testsupport::fileExists(live));
    for (const std::string& path : others)
        EXPECT_TRUE(testsupport::fileExists(path)) << path;

    // Once its writer is gone, the next save sweeps it too.
    close(liveFd);
    store.writeInt("Width", 1);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(testsupport::fileExists(live));
}

TEST(SettingsStoreLocation, NoHomeReadsDefaultsAndWarnsOnceAboutLostWrites)
{
    EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
    EnvGuard home("HOME", nullptr);
    SettingsStore store;
    // Having no place for settings is treated like a missing file: load succeeds and defaults
    // apply. Only save fails, since the values would be lost.
    EXPECT_TRUE(store.load());
    int32_t width = 1024;
    EXPECT_FALSE(store.readInt("Width", &width));
    EXPECT_EQ(width, 1024);

    store.writeInt("Width", 800);
    // One warning per process: run alone, the first save warns; after any earlier warning
    // in this process neither does.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save());
    const std::string first = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(first.begin(), first.end(), '\n'), 1) << first;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SettingsStoreLocation, AFileWhereTheFolderBelongsLosesWritesAndKeepsTheFile)
{
    ScratchDir dir;
    EnvGuard config("XDG_CONFIG_HOME", dir.path().c_str());
    ASSERT_TRUE(testsupport::writeFile(dir.path() + "/Quorl", "not a folder"));
    SettingsStore store;
    // A path that runs through a regular file cannot exist, so it counts as missing and not as
    // damaged. The obstacle shows at the save, which must fail without removing or replacing the
    // file in its way.
    EXPECT_TRUE(store.load());
    store.writeInt("Width", 800);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(dir.path() + "/Quorl"), "not a folder");
}

TEST(SettingsStoreLocation, ReadOnlyFolderReadsButDoesNotWrite)
{
    // Permission bits do not stop root, so the save below would succeed and the test would fail
    // for no fault of the store.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ScratchDir dir;
    EnvGuard config("XDG_CONFIG_HOME", dir.path().c_str());
    const std::string folder = dir.path() + "/Quorl";
    mkdir(folder.c_str(), 0700);
    ASSERT_TRUE(testsupport::writeFile(folder + "/settings.toml", "Width = 640\n"));
    // Read and search permission without write: the file inside can still be opened, but no file
    // can be created, renamed or removed in the folder.
    chmod(folder.c_str(), 0500);

    SettingsStore store;
    EXPECT_TRUE(store.load());
    int32_t width = 0;
    EXPECT_TRUE(store.readInt("Width", &width));
    EXPECT_EQ(width, 640);
    store.writeInt("Width", 800);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save());
    testing::internal::GetCapturedStderr();
    // Write permission is given back because the contents of a folder cannot be deleted without
    // it, which would get in the way of clearing the scratch folder.
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(readText(folder + "/settings.toml"), "Width = 640\n");
}
