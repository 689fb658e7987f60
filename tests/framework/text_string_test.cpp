// TextString: the two growth rules, the formatting directives, replacement, trimming and
// concatenation capacities.
#include <gtest/gtest.h>

#include <string>

#include "framework/text_string.h"

// The end byte counts too. From a capacity of 32, 30 characters need 31 bytes and stay; 31 need
// 32, which reaches the capacity and grows it to 64. After growing, an exact fit is enough: 63
// characters take all 64 bytes, 64 need 65 and get 128.
TEST(TextString, AssignGrowsWhenLengthPlusOneReachesCapacity)
{
    struct Case {
        int characters;
        uint32_t capacity;
    } cases[] = {{30, 32}, {31, 64}, {63, 64}, {64, 128}, {0, 32}};
    for (const Case& c : cases) {
        TextString s;
        s.assign(std::string(c.characters, 'x').c_str());
        EXPECT_EQ(s.capacity, c.capacity) << c.characters;
        EXPECT_EQ(s.length, c.characters);
        EXPECT_EQ(std::string(s.data), std::string(c.characters, 'x'));
    }
}

TEST(TextString, AppendDoublesFromASmallCapacityKeepingText)
{
    // Starting from 1, five characters and the end byte need 6, so the capacity doubles through 2
    // and 4 to 8.
    TextString s(1u);
    s.append("abcde");
    EXPECT_EQ(s.capacity, 8u);
    EXPECT_STREQ(s.data, "abcde");
    s.append("fg");  // length 7: 8 ≥ 8 grows
    EXPECT_EQ(s.capacity, 16u);
    EXPECT_STREQ(s.data, "abcdefg");
}

TEST(TextString, AppendOfItselfIsSafe)
{
    TextString s;
    s.assign("0123456789abcdef0123456789");  // 26 of 32 bytes
    // 52 characters do not fit into 32 bytes, so the buffer is replaced while it is also the
    // source; freeing it before the copy would read released memory.
    s.append(s);                             // grows while reading its own buffer
    EXPECT_STREQ(s.data, "0123456789abcdef01234567890123456789abcdef0123456789");
    // Here source and destination overlap in the same buffer, ten bytes apart.
    s.assign(s.data + 10);  // assigning a tail of itself
    EXPECT_STREQ(s.data, "abcdef01234567890123456789abcdef0123456789");
}

TEST(TextString, AppendFormatDirectives)
{
    // Each row holds a function without captures, because the calls differ in number and type of
    // arguments. An unknown directive such as %q disappears, and so does a lone % at the end; a
    // dropped one takes no argument, so in "%5d=%d" the 7 goes to %d.
    struct Case {
        std::string expected;
        TextString (*make)();
    } cases[] = {
        {"Unknown error: 0xFF",
         [] {
             TextString t;
             t.appendFormat("Unknown error: 0x%X", 255);
             return t;
         }},
        {"(1.000000, 2.500000, -3.000000)",
         [] {
             TextString t;
             t.appendFormat("(%f, %f, %f)", 1.0, 2.5, -3.0);
             return t;
         }},
        {"",
         [] {
             TextString t;
             t.appendFormat("%q");
             return t;
         }},
        {"tail",
         [] {
             TextString t;
             t.appendFormat("tail%");
             return t;
         }},
        {"d=7",
         [] {
             TextString t;
             t.appendFormat("%5d=%d", 7);
             return t;
         }},  // '%5' dropped, 'd' kept
        {"100% ab ff -12",
         [] {
             TextString t;
             t.appendFormat("100%% %s %x %d", "ab", 255, -12);
             return t;
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.make().data), c.expected);
}

TEST(TextString, ReplaceAllSpacesByLineBreaks)
{
    TextString s;
    s.assign("a b c ");
    // Each of three spaces becomes two characters, so the length goes from 6 to 9.
    EXPECT_EQ(s.replaceAll(" ", "\r\n"), 3);
    EXPECT_STREQ(s.data, "a\r\nb\r\nc\r\n");
    EXPECT_EQ(s.length, 9);

    TextString empty;
    EXPECT_EQ(empty.replaceAll(" ", "\r\n"), 0);
    TextString shortText;
    shortText.assign("ab");
    EXPECT_EQ(shortText.replaceAll("abc", "x"), 0);
}

TEST(TextString, ReplaceAllShrinkingWorksInPlace)
{
    TextString s;
    s.assign("xxAAyyAAAAzz");
    const uint32_t capacity = s.capacity;
    // Matches are taken from left to right without overlap: one "AA", then "AAAA" as two. The 12
    // characters shrink by 3 to 9.
    EXPECT_EQ(s.replaceAll("AA", "-"), 3);
    EXPECT_STREQ(s.data, "xx-yy--zz");
    EXPECT_EQ(s.capacity, capacity);
    EXPECT_EQ(s.replaceAll("AAAA", ""), 0);
}

TEST(TextString, TrimRight)
{
    struct Case {
        const char* text;
        const char* set;
        const char* expected;
    } cases[] = {{"x \r\n", " \r\n\t", "x"}, {"\r\n", " \r\n\t", ""}, {"", " ", ""}, {"ab ", "", "ab "}};
    // The set is a list of characters in no particular order, not a suffix; an empty set removes
    // nothing.
    for (const Case& c : cases) {
        TextString s;
        s.assign(c.text);
        s.trimRight(c.set);
        EXPECT_STREQ(s.data, c.expected) << c.text;
        EXPECT_EQ(s.length, static_cast<int32_t>(std::string(c.expected).size()));
    }
}

TEST(TextString, ConcatenationCapacity)
{
    TextString a, b;
    a.assign("ab");
    b.assign("cde");
    const TextString ab = a + b;
    EXPECT_STREQ(ab.data, "abcde");
    // The result gets twice the length including the end byte: (2 + 3 + 1) * 2 = 12, and for two
    // empty strings (0 + 1) * 2 = 2.
    EXPECT_EQ(ab.capacity, 12u);
    const TextString empty = TextString() + TextString();
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.capacity, 2u);
    EXPECT_STREQ(("x" + b).data, "xcde");
    EXPECT_STREQ((a + "!").data, "ab!");
}

// With a shared buffer, the later assignment to `a` would change `b` as well, or leave it pointing
// at freed memory.
TEST(TextString, CopyHasOwnBufferAndSameCapacity)
{
    TextString a;
    a.assign(std::string(40, 'q').c_str());
    TextString b(a);
    EXPECT_EQ(b.capacity, a.capacity);
    EXPECT_NE(b.data, a.data);
    a.assign("changed");
    EXPECT_EQ(std::string(b.data), std::string(40, 'q'));
}
