// TextTokenizer: number, name and punctuation tokens, the rest of the text after a skipped
// token, bounded destinations, whole files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "framework/text_tokenizer.h"
#include "tests/support/test_support.h"

namespace {

// Pulls tokens until nextToken returns false, so the end of the text must give false or this loops
// for good. The 64-byte buffer cuts longer tokens, so a case needs tokens of at most 63 characters
// to be compared whole.
std::vector<std::string> tokens(const char* text, CharPredicate p)
{
    TextTokenizer t;
    t.setText(text);
    std::vector<std::string> out;
    char buffer[64];
    while (t.nextToken(buffer, sizeof buffer, p))
        out.push_back(buffer);
    return out;
}

}  // namespace

// The predicate settles which characters stay together: with IsNameOrPathChar the hyphen in
// Lava-Dirt belongs to the name, with IsNameChar it is a token of its own. Numbers take digits and
// any points, so 1.2.3 is one token, while 1e3 breaks before the letter. Blank and empty texts
// give no token at all.
TEST(TextTokenizer, SplitsNumbersNamesAndPunctuation)
{
    struct Case {
        const char* text;
        CharPredicate predicate;
        std::vector<std::string> expected;
    } cases[] = {
        {"set  speed 12.5", IsNameChar, {"set", "speed", "12.5"}},
        {"X=-12.5,Y=3", IsNameChar, {"X", "=", "-", "12.5", ",", "Y", "=", "3"}},
        {"1.2.3 Light12 1e3", IsNameChar, {"1.2.3", "Light12", "1", "e3"}},
        {"Texture=Lava-Dirt", IsNameOrPathChar, {"Texture", "=", "Lava-Dirt"}},
        {"Texture=Lava-Dirt", IsNameChar, {"Texture", "=", "Lava", "-", "Dirt"}},
        {" \t\r\n", IsNameChar, {}},
        {"", IsNameChar, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.text, c.predicate), c.expected) << c.text;
}

TEST(TextTokenizer, RestOfTextAfterSkippedQuoteKeepsQuotes)
{
    TextTokenizer t;
    t.setText("set name \"a b\"");
    char buffer[64];
    ASSERT_TRUE(t.nextToken(buffer, sizeof buffer, IsNameChar));
    ASSERT_TRUE(t.nextToken(buffer, sizeof buffer, IsNameChar));
    EXPECT_STREQ(buffer, "name");
    ASSERT_TRUE(t.nextToken(nullptr, 0, IsNameChar));  // the opening quote, skipped
    // The rest starts at the token just read, not behind it, so the skipped quote is still there.
    ASSERT_TRUE(t.restOfText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "\"a b\"");
}

TEST(TextTokenizer, RestOfTextFailsAtTheEnd)
{
    TextTokenizer t;
    t.setText("word");
    char buffer[16];
    ASSERT_TRUE(t.nextToken(buffer, sizeof buffer, IsNameChar));
    // This failed read comes before restOfText on purpose, as the rest would otherwise start from
    // the last token read.
    EXPECT_FALSE(t.nextToken(buffer, sizeof buffer, IsNameChar));
    EXPECT_FALSE(t.restOfText(buffer, sizeof buffer));
}

TEST(TextTokenizer, LongTokensAreCutToTheDestination)
{
    const std::string longName(1000, 'a');
    TextTokenizer t;
    t.setText((longName + " next").c_str());
    char small[8];
    // Filled without a terminator, so the comparison below holds only if nextToken writes one
    // itself: seven letters and the zero fill the 8 bytes.
    std::memset(small, '#', sizeof small);
    ASSERT_TRUE(t.nextToken(small, sizeof small, IsNameChar));
    EXPECT_STREQ(small, "aaaaaaa");
    ASSERT_TRUE(t.nextToken(small, sizeof small, IsNameChar));
    EXPECT_STREQ(small, "next");  // the cursor moved past the whole long token
    t.setText(longName.c_str());
    // Nothing follows the long name, so the rest can only be that token again, cut to seven
    // letters.
    t.nextToken(nullptr, 0, IsNameChar);
    ASSERT_TRUE(t.restOfText(small, sizeof small));
    EXPECT_EQ(std::string(small).size(), 7u);
}

TEST(TextTokenizer, TheLineOfATokenCountsTheLineEndsBeforeIt)
{
    TextTokenizer t;
    t.setText("first\n\nthird word\r\nfourth\n");
    char token[16];
    const struct {
        const char* token;
        int line;
    } expected[] = {{"first", 1}, {"third", 3}, {"word", 3}, {"fourth", 4}};
    for (const auto& e : expected) {
        ASSERT_TRUE(t.nextToken(token, sizeof token, IsNameChar));
        EXPECT_STREQ(token, e.token);
        EXPECT_EQ(t.lineOf(t.tokenStart), e.line) << e.token;
    }
    EXPECT_EQ(t.lineOf(t.length + 100), 5);  // past the end: the line after the last line end
}

TEST(TextTokenizer, LoadFileReadsWholeFileAndFailsCleanly)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("level.t3d"), std::string("Begin Map\r\nEnd Map\r\n")));
    TextTokenizer t;
    ASSERT_TRUE(t.loadFile(dir.file("level.t3d").c_str()));
    // 11 bytes for the first line and 9 for the second: each \r\n is kept as two bytes.
    EXPECT_EQ(t.length, 20);
    char buffer[16];
    ASSERT_TRUE(t.nextToken(buffer, sizeof buffer, IsNameChar));
    EXPECT_STREQ(buffer, "Begin");
    // A failed load also drops the text loaded before, so no token of the old level can be read by
    // mistake.
    EXPECT_FALSE(t.loadFile(dir.file("missing.t3d").c_str()));
    EXPECT_EQ(t.text, nullptr);
    EXPECT_FALSE(t.nextToken(buffer, sizeof buffer, IsNameChar));

    // Neither a folder nor a pipe without a writer is a level; the pipe must not leave the
    // reader waiting (the alarm ends the test should it wait after all).
    ASSERT_EQ(mkfifo(dir.file("pipe.t3d").c_str(), 0600), 0);
    alarm(20);
    for (const std::string& path : {dir.path(), dir.file("pipe.t3d")}) {
        // Loaded afresh for each path, so that the null text below comes from the failed load and
        // not from an earlier one.
        ASSERT_TRUE(t.loadFile(dir.file("level.t3d").c_str()));
        EXPECT_FALSE(t.loadFile(path.c_str())) << path;
        EXPECT_EQ(t.text, nullptr) << path;
    }
    // Cancels the pending alarm, which would otherwise end the process during a later test.
    alarm(0);
}
