// ConsoleVariables on a temporary XDG_CONFIG_HOME: the number and string rules of "set",
// removal, and the sorted, padded listing.
#include "console/console_variables.h"
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class ConsoleVariablesTest : public ::testing::Test {
protected:
    testsupport::ScratchSettings settings;
    std::string file() const { return settings.file(); }
    void writeSettings(const std::string& text) { ASSERT_TRUE(settings.write(text)); }
    std::string list()
    {
        TextString out;
        ConsoleVariables::listValues(&out);
        return out.c_str();
    }
};

}  // namespace

TEST(ConsoleVariablesNumbers, ReadLikeAtoiWithoutOverflow)
{
    // Leading spaces and one sign are read, then digits up to the first other character, so "- 3"
    // gives 0 and "3.9" gives 3. Values beyond int stop at its limits: 2147483648 becomes
    // 2147483647.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12abc", 12},
        {"-5", -5},
        {"x", 0},
        {"", 0},
        {"  42", 42},
        {"+7", 7},
        {"- 3", 0},
        {"3.9", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleVariables::parseInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(ConsoleVariablesTest, ListsTheExampleSortedAndPadded)
{
    ConsoleVariables::setString("Title", "\"a b\"");
    ConsoleVariables::setInteger("MouseSpeed", "5");
    // The name column is as wide as the longest name plus one space: MouseSpeed has 10 letters, so
    // Title with 5 gets 6 spaces.
    EXPECT_EQ(list(), "MouseSpeed 5\r\nTitle      \"a b\"\r\n");
}

TEST_F(ConsoleVariablesTest, SortIgnoresCaseAndOtherTypesListEmpty)
{
    // Plain byte order would put alpha last, after the capitals. The fraction and the array keep
    // their padded names with nothing behind them, and 9000000000, too large for 32 bits, is
    // listed in full.
    writeSettings("Beta = 1\nalpha = -2\nGamma = 1.5\nZ = [1]\nBig = 9000000000\n");
    EXPECT_EQ(list(),
              "alpha -2\r\n"
              "Beta  1\r\n"
              "Big   9000000000\r\n"
              "Gamma \r\n"
              "Z     \r\n");
}

TEST_F(ConsoleVariablesTest, EqualNamesKeepTheStoresByteOrder)
{
    // Two spellings of one name only arise in a hand-edited file; both list, in the
    // store's order of names (byte order), whatever their order in the file.
    writeSettings("speed = 2\nSpeed = 1\n");
    EXPECT_EQ(list(), "Speed 1\r\nspeed 2\r\n");
}

TEST_F(ConsoleVariablesTest, NothingStoredListsNothing)
{
    EXPECT_EQ(list(), "");
    writeSettings("broken = \n");
    // Keeps anything the broken file causes on stderr out of the test's output; the matching Get
    // call has to end this capture before another can start.
    testing::internal::CaptureStderr();
    EXPECT_EQ(list(), "");
    testing::internal::GetCapturedStderr();
}

TEST_F(ConsoleVariablesTest, SetStringTakesTheTextInsideTheQuotes)
{
    // The value runs from the first quote to the next, or to the end of the text if there is none;
    // spaces inside stay, and whatever follows the closing quote is dropped.
    const struct {
        const char* valueText;
        const char* stored;
    } cases[] = {
        {"\"a b\"", "a b"},
        {"\"unterminated rest", "unterminated rest"},
        {"\"cut\" after", "cut"},
        {"\"\"", ""},
        {"\"  spaces  \"", "  spaces  "},
    };
    for (const auto& c : cases) {
        ConsoleVariables::setString("Text", c.valueText);
        // A fresh store loads the file, so the check sees what was really saved.
        SettingsStore store;
        ASSERT_TRUE(store.load());
        TextString value;
        ASSERT_TRUE(store.readString("Text", &value)) << c.valueText;
        EXPECT_STREQ(value.c_str(), c.stored) << c.valueText;
    }
}

TEST_F(ConsoleVariablesTest, SetReplacesTypeAndKeepsSpellingAndOtherValues)
{
    writeSettings("mousespeed = 3\nWidth = 800\n");
    // Text without digits counts as 0. The name finds mousespeed whatever its case, and the
    // spelling already in the file wins over the one given.
    ConsoleVariables::setInteger("MouseSpeed", "x");
    EXPECT_EQ(list(), "mousespeed 0\r\nWidth      800\r\n");
    ConsoleVariables::setString("MOUSESPEED", "\"fast\"");
    EXPECT_EQ(list(), "mousespeed \"fast\"\r\nWidth      800\r\n");
}

TEST_F(ConsoleVariablesTest, RemoveDeletesOnlyThatName)
{
    writeSettings("Width = 800\nHeight = 600\n");
    ConsoleVariables::removeValue("width");
    EXPECT_EQ(list(), "Height 600\r\n");
    ConsoleVariables::removeValue("Missing");
    EXPECT_EQ(list(), "Height 600\r\n");
}

TEST_F(ConsoleVariablesTest, ChangesOnADamagedFileKeepItAside)
{
    // The second equals sign makes the file unreadable. The change then starts from nothing, so
    // only speed is listed, while the old text survives under the .bad name.
    writeSettings("Width = = 1\n");
    testing::internal::CaptureStderr();
    ConsoleVariables::setInteger("speed", "12");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list(), "speed 12\r\n");
    EXPECT_EQ(testsupport::readText(file() + ".bad"), "Width = = 1\n");
}
