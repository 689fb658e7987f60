// The UTF-8 check the settings file and the JSON report share: every way a sequence can be
// malformed, at the ends of the text too.
#include "framework/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, SequenceLengthsAndEveryMalformedForm)
{
    const struct {
        const char* what;
        std::string text;
        size_t length;  // of the sequence at the start; 0: malformed
    } cases[] = {
        {"ASCII", "a", 1},
        {"two bytes (é)", "\xC3\xA9", 2},
        {"three bytes (€)", "\xE2\x82\xAC", 3},
        {"four bytes (U+1F600)", "\xF0\x9F\x98\x80", 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 4},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"a stray continuation byte", "\x80", 0},
        {"a lead byte of five", "\xF8\x88\x80\x80\x80", 0},
        {"cut short at the end", "\xE2\x82", 0},
        {"a continuation byte missing", "\xE2\x41\xAC", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8SequenceLength(c.text, 0), c.length) << c.what;
        EXPECT_EQ(isValidUtf8("ok " + c.text), c.length == c.text.size()) << c.what;
    }
    EXPECT_TRUE(isValidUtf8(""));
}
