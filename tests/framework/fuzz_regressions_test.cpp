// Settings files the fuzz target found, kept as ordinary tests: non-ASCII characters where
// the TOML parser asks whether they are whitespace (outside strings, or where a multi-line
// string goes on after a line-ending backslash). The sanitizer build of the suite catches the
// undefined behaviour that toml++ 3.3 has there; every build checks the values.
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::readText;
using testsupport::ScratchDir;

TEST(SettingsFuzzRegressions, FileFoundByTheFuzzerIsRefusedAndKeptAside)
{
    // "Wid.1h =-nan888…" with U+013F in the number, an unclosed string and stray bytes.
    const uint8_t found[] = {0x57, 0x69, 0x64, 0x2e, 0x31, 0x68, 0x20, 0x3d, 0x2d, 0x6e, 0x61, 0x6e, 0x38, 0x38,
                             0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0xc4, 0xbf, 0x38, 0x38, 0x38, 0x38, 0x38,
                             0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38,
                             0x38, 0x38, 0x38, 0xbf, 0xc7, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38,
                             0x38, 0x22, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0xff, 0xff, 0xff, 0x5e, 0x0a, 0x48,
                             0x65, 0x69, 0x67, 0x68, 0x74, 0x20, 0x3d, 0x20, 0x36, 0x30, 0x30, 0x0a, 0x2e, 0x2e,
                             0x5b, 0x75, 0x6e, 0x63, 0x6c, 0x6f, 0x73, 0x65, 0x64, 0x0a};
    ScratchDir dir;
    const std::string path = dir.file("settings.toml");
    const std::string original(reinterpret_cast<const char*>(found), sizeof found);
    ASSERT_TRUE(testsupport::writeFile(path, original));

    SettingsStore store(path);
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(store.entries().empty());
    ASSERT_TRUE(store.writeInt("Width", 640));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readText(path + ".bad"), original);
    SettingsStore again(path);
    ASSERT_TRUE(again.load());
    int32_t width = 0;
    EXPECT_TRUE(again.readInt("Width", &width));
    EXPECT_EQ(width, 640);
}

TEST(SettingsFuzzRegressions, NonAsciiCharactersWhereWhitespaceMayStand)
{
    struct Case {
        const char* what;
        const char* text;
        bool loads;
        const char* name;  // a string value to read back when it loads
        const char* expected;
    };
    const Case cases[] = {
        {"after an integer", "Width = 640\xc4\xbf\n", false, nullptr, nullptr},
        {"after a float", "Ratio = -nan\xc3\xa7\n", false, nullptr, nullptr},
        {"after a closed string", "Name = \"a\"\xe3\x80\x81\n", false, nullptr, nullptr},
        {"after a table header", "[Display]\xef\xbc\x81\nMode = 1\n", false, nullptr, nullptr},
        {"no-break space between tokens", "Width\xc2\xa0= 1\n", false, nullptr, nullptr},
        {"after a line-ending backslash", "Text = \"\"\"first \\\n     \xc3\xa7line\"\"\"\n", true, "Text",
         "first \xc3\xa7line"},
        {"inside strings and comments", "# caf\xc3\xa9\nName = \"\xc4\xbf\xe3\x80\x81\" # \xc3\xa7\n", true, "Name",
         "\xc4\xbf\xe3\x80\x81"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("settings.toml");
        ASSERT_TRUE(testsupport::writeFile(path, std::string(c.text)));
        SettingsStore store(path);
        EXPECT_EQ(store.load(), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_TRUE(store.entries().empty()) << c.what;
            continue;
        }
        TextString value;
        EXPECT_TRUE(store.readString(c.name, &value)) << c.what;
        EXPECT_STREQ(value.c_str(), c.expected) << c.what;
    }
}

TEST(SettingsFuzzRegressions, TextsWithLineEndsAndQuoteRunsSurviveASave)
{
    // Found by the fuzzer: a multi-line text holding ''' was written back as a multi-line
    // literal string, which ends at that ''' and makes the whole file unreadable.
    const char* const texts[] = {"two\nl'''ines", "x'''\"\"\"\ny", "a\r\nb'c", "'''\n'''", "ends with a line end\n"};
    ScratchDir dir;
    const std::string path = dir.file("settings.toml");
    SettingsStore store(path);
    ASSERT_TRUE(store.load());
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        ASSERT_TRUE(store.writeString(("Text" + std::to_string(i)).c_str(), texts[i]));
    ASSERT_TRUE(store.save());

    SettingsStore reread(path);
    ASSERT_TRUE(reread.load()) << readText(path);
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        TextString value;
        EXPECT_TRUE(reread.readString(("Text" + std::to_string(i)).c_str(), &value)) << i;
        EXPECT_STREQ(value.c_str(), texts[i]) << i;
    }

    // The same text read from a hand-written file survives a load and a save.
    ASSERT_TRUE(testsupport::writeFile(path, std::string("multi = \"\"\"two\nl'''ines\"\"\"\n")));
    SettingsStore handWritten(path);
    ASSERT_TRUE(handWritten.load());
    ASSERT_TRUE(handWritten.save());
    SettingsStore afterSave(path);
    ASSERT_TRUE(afterSave.load()) << readText(path);
    TextString value;
    EXPECT_TRUE(afterSave.readString("multi", &value));
    EXPECT_STREQ(value.c_str(), "two\nl'''ines");
}

TEST(SettingsFuzzRegressions, NamesTheFileCannotHoldUnquotedLeaveTheFileAsItWas)
{
    // Found by the fuzzer: toml++ writes a quoted name holding an apostrophe, a tab or a line
    // end (and otherwise only letters, digits, '-' and '_') without its quotes, so the saved
    // file would not read back. Such a save is refused before the file is touched.
    struct Case {
        const char* what;
        const char* text;
        const char* name;
        bool saves;
    };
    const Case cases[] = {
        {"apostrophe", "Width = 320\n\"it's\" = 1\n", "it's", false},
        {"tab, escaped", "Width = 320\n\"a\\tb\" = 1\n", "a\tb", false},
        {"line end, escaped", "Width = 320\n\"a\\nb\" = 1\n", "a\nb", false},
        {"nested table", "Width = 320\n[Display]\n\"x'y\" = 1\n", nullptr, false},
        {"apostrophe and a space", "Width = 320\n\"it's here\" = 1\n", "it's here", true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("settings.toml");
        ASSERT_TRUE(testsupport::writeFile(path, std::string(c.text)));
        SettingsStore store(path);
        ASSERT_TRUE(store.load()) << c.what;
        ASSERT_TRUE(store.writeInt("Width", 640));
        EXPECT_EQ(store.save(), c.saves) << c.what;

        SettingsStore reread(path);
        ASSERT_TRUE(reread.load()) << c.what << ": " << readText(path);
        int32_t width = 0, value = 0;
        EXPECT_TRUE(reread.readInt("Width", &width));
        EXPECT_EQ(width, c.saves ? 640 : 320) << c.what;
        if (c.name) {
            EXPECT_TRUE(reread.readInt(c.name, &value)) << c.what;
            EXPECT_EQ(value, 1) << c.what;
        }
        if (!c.saves) {
            EXPECT_EQ(readText(path), c.text) << c.what;
        }
    }
}

TEST(SettingsFuzzRegressions, ListsOfNumbersTheWriterCannotMeasureLeaveTheFileAsItWas)
{
    // Found by the fuzzer: toml++ sizes each number of a list with log10, undefined for NaN,
    // infinities and numbers up to 0.1, and negates the smallest integer (an overflow).
    struct Case {
        const char* list;
        bool saves;
    };
    const Case cases[] = {
        {"[0.05, 1.5]", false},
        {"[nan]", false},
        {"[-inf, 2.0]", false},
        {"[[1.0], [0.001]]", false},
        {"[{ a = 1e-9 }]", false},
        {"[-9223372036854775808]", false},
        {"[0.5, -2.0, 0.0, 1e300]", true},
        {"[-9223372036854775807, 0]", true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string path = dir.file("settings.toml");
        const std::string text = std::string("Width = 320\nlist = ") + c.list + "\n";
        ASSERT_TRUE(testsupport::writeFile(path, text));
        SettingsStore store(path);
        ASSERT_TRUE(store.load()) << c.list;
        ASSERT_TRUE(store.writeInt("Width", 640));
        EXPECT_EQ(store.save(), c.saves) << c.list;
        SettingsStore reread(path);
        ASSERT_TRUE(reread.load()) << c.list;
        int32_t width = 0;
        EXPECT_TRUE(reread.readInt("Width", &width));
        EXPECT_EQ(width, c.saves ? 640 : 320) << c.list;
        if (!c.saves) {
            EXPECT_EQ(readText(path), text) << c.list;
        }
    }
}
