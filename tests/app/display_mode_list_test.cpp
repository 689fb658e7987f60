// DisplayModeList on a table of modes: sorting, filtering, one refresh rate per resolution,
// the nearest-mode choice and the resolution menu's limit.
#include "app/display_mode_list.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One table row in the order width, height, colour bits, refresh rate, so that tests can write
// modes as plain braces.
struct Mode {
    int32_t w, h, bits, hz;
};

// A display made of a table: a mode's index is its row number, and the calls to change and restore
// are recorded for the tests to check.
class TableSource : public DisplayModeSource {
public:
    explicit TableSource(std::vector<Mode> modes) : table(std::move(modes)) {}
    bool enumerate(int index, DisplayMode* mode) override
    {
        // The false answer past the last row marks the end of the table.
        if (index < 0 || index >= static_cast<int>(table.size()))
            return false;
        const Mode& m = table[index];
        mode->width = m.w;
        mode->height = m.h;
        mode->colorBits = m.bits;
        mode->refreshRate = m.hz;
        return true;
    }
    bool change(int index) override
    {
        // Recorded before the answer, so a refused change is listed as well.
        changed.push_back(index);
        return accept;
    }
    bool restore() override
    {
        ++restores;
        return true;
    }

    std::vector<Mode> table;
    std::vector<int> changed;
    int restores = 0;
    // What change answers; false plays a display that refuses the mode.
    bool accept = true;
};

// "WxH@Hz#index" for each listed mode, so a failure shows the whole list.
std::string describe(const DisplayModeList& list)
{
    // The number after # is the row in the source, not the place in the list, so it shows where
    // each mode came from after sorting and filtering.
    std::string s;
    for (const DisplayMode& m : list.modes) {
        s += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.colorBits) + "@" +
             std::to_string(m.refreshRate) + "#" + std::to_string(m.index) + " ";
    }
    return s;
}

// What each main window does with its list.
void prepareAsTheWindowDoes(DisplayModeList& list)
{
    // The arguments are the minimum width, height and bits, the maximum of the same three, then
    // the lowest and highest refresh rate. 2147483647 is the largest 32-bit integer and so means
    // no upper limit.
    list.filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    // Runs after the filter, so that modes of too few bits are gone before refresh rates are
    // compared.
    list.keepNearestRefresh(85);
}

}  // namespace

TEST(DisplayModeList, SortsByPixelCountKeepingTheDisplaysOrderForEqualSizes)
{
    TableSource source({{1024, 768, 32, 60},
                        {640, 480, 32, 60},
                        {768, 1024, 32, 75},
                        {1024, 768, 32, 85},
                        {800, 600, 32, 60},
                        {640, 480, 16, 60}});
    DisplayModeList list(source);
    EXPECT_EQ(list.enumeratedCount, 6);
    // 1024 × 768 and 768 × 1024 both have 786432 pixels, so rows 0, 2 and 3 stay in that order.
    // Colour bits do not count either: row 1 stays before row 5.
    EXPECT_EQ(describe(list),
              "640x480x32@60#1 640x480x16@60#5 800x600x32@60#4 1024x768x32@60#0 "
              "768x1024x32@75#2 1024x768x32@85#3 ");
}

TEST(DisplayModeList, FilterKeepsInclusiveRangesInOrder)
{
    TableSource source({{640, 480, 32, 60},
                        {639, 480, 32, 60},
                        {800, 600, 16, 60},
                        {800, 600, 24, 60},
                        {1024, 768, 32, 0},
                        {1280, 1024, 32, 120},
                        {1600, 1200, 32, 60}});
    DisplayModeList list(source);
    list.filter(640, 480, 32, 1280, 1024, 32, 0, 120);
    // Row 1 is one pixel too narrow, rows 2 and 3 have too few bits and row 6 is too large. Modes
    // exactly on a limit stay, as does a rate of 0.
    EXPECT_EQ(describe(list), "640x480x32@60#0 1024x768x32@0#4 1280x1024x32@120#5 ");
    // Still the number read from the source, although three modes are left.
    EXPECT_EQ(list.enumeratedCount, 7);
}

TEST(DisplayModeList, KeepsTheNearestRefreshPerResolution)
{
    struct Case {
        const char* label;
        std::vector<Mode> modes;
        const char* expected;
    };
    // The distance is taken from 85 Hz: of 60 and 72, 25 and 13 away, 72 stays. A group is a run
    // of neighbours in the sorted list, so in the last case 768 × 1024, equal in pixels, parts the
    // two 1024 × 768 modes and both stay.
    const Case cases[] = {
        {"85 Hz wins outright",
         {{1024, 768, 32, 60}, {1024, 768, 32, 70}, {1024, 768, 32, 75}, {1024, 768, 32, 85}, {1024, 768, 32, 100}},
         "1024x768x32@85#3 "},
        {"100 is 15 away, 60 is 25", {{1024, 768, 32, 60}, {1024, 768, 32, 100}}, "1024x768x32@100#1 "},
        {"80 and 90 tie: first enumerated", {{1024, 768, 32, 90}, {1024, 768, 32, 80}}, "1024x768x32@90#0 "},
        {"80 and 90 tie the other way", {{1024, 768, 32, 80}, {1024, 768, 32, 90}}, "1024x768x32@80#0 "},
        {"every entry of the best rate stays",
         {{800, 600, 32, 85}, {800, 600, 32, 60}, {800, 600, 32, 85}},
         "800x600x32@85#0 800x600x32@85#2 "},
        {"groups are per resolution",
         {{800, 600, 32, 60}, {800, 600, 32, 72}, {1024, 768, 32, 100}, {1024, 768, 32, 60}},
         "800x600x32@72#1 1024x768x32@100#2 "},
        {"same resolution apart after sorting: separate groups",
         {{1024, 768, 32, 60}, {768, 1024, 32, 60}, {1024, 768, 32, 85}},
         "1024x768x32@60#0 768x1024x32@60#1 1024x768x32@85#2 "},
    };
    for (const Case& c : cases) {
        TableSource source(c.modes);
        DisplayModeList list(source);
        list.keepNearestRefresh(85);
        EXPECT_EQ(describe(list), c.expected) << c.label;
    }
}

TEST(DisplayModeList, TheWindowsListNeverHoldsShallowModes)
{
    TableSource source({{1024, 768, 16, 85},
                        {1024, 768, 24, 85},
                        {1024, 768, 32, 60},
                        {800, 600, 24, 85},
                        {640, 480, 32, 60},
                        {320, 240, 32, 60}});
    DisplayModeList list(source);
    prepareAsTheWindowDoes(list);
    // Row 2 stays at 60 Hz although rows 0 and 1 offer 85, because those were filtered out for
    // their bits first.
    EXPECT_EQ(describe(list), "640x480x32@60#4 1024x768x32@60#2 ");
    // 800 × 600 exists only at 24 bits: a request for it takes a 32-bit mode.
    ASSERT_TRUE(list.setMode(800, 600, 32, 85));
    // 640 × 480 is 160 + 120 = 280 away and 1024 × 768 is 224 + 168 = 392. The source is given its
    // own index 4, not the list position 0.
    EXPECT_EQ(source.changed, std::vector<int>{4});
}

TEST(DisplayModeList, SetModeTakesTheNearestListedMode)
{
    struct Case {
        const char* label;
        std::vector<Mode> modes;
        Mode request;
        int expectedIndex;
    };
    // Distances in width and height are added: 3840 × 2160 is 1920 + 1080 = 3000 from 1920 × 1080
    // but 3040 + 1560 = 4600 from 800 × 600. Sixteen missing colour bits outweigh even a size
    // distance of 384 + 288 = 672.
    const Case cases[] = {
        // 24 + 68 = 92 against 200 + 100 = 300.
        {"1000 x 700", {{800, 600, 32, 85}, {1024, 768, 32, 85}}, {1000, 700, 32, 85}, 1},
        {"exact match", {{800, 600, 32, 85}, {1024, 768, 32, 85}, {1280, 1024, 32, 85}}, {1280, 1024, 32, 85}, 2},
        {"colour bits weigh most", {{640, 480, 32, 60}, {1024, 768, 16, 85}}, {1024, 768, 32, 85}, 0},
        {"refresh decides within a size", {{1024, 768, 32, 60}, {1024, 768, 32, 85}}, {1024, 768, 32, 80}, 1},
        {"ties keep the first in list order", {{1024, 768, 32, 80}, {1024, 768, 32, 90}}, {1024, 768, 32, 85}, 0},
        {"larger than every mode", {{800, 600, 32, 60}, {1920, 1080, 32, 60}}, {3840, 2160, 32, 60}, 1},
    };
    for (const Case& c : cases) {
        TableSource source(c.modes);
        DisplayModeList list(source);
        EXPECT_TRUE(list.setMode(c.request.w, c.request.h, c.request.bits, c.request.hz)) << c.label;
        // Comparing the whole vector also checks that the source was asked just once.
        EXPECT_EQ(source.changed, std::vector<int>{c.expectedIndex}) << c.label;
    }
}

TEST(DisplayModeList, SetModeFailsWithoutAUsableMode)
{
    {
        TableSource source({{640, 480, 16, 60}});
        DisplayModeList list(source);
        prepareAsTheWindowDoes(list);
        EXPECT_EQ(list.modes.count, 0);
        EXPECT_FALSE(list.setMode(1024, 768, 32, 85));
        // With an empty list the request must fail before it reaches the source.
        EXPECT_TRUE(source.changed.empty());
        EXPECT_EQ(list.menuEntryCount(), 0);
    }
    {
        TableSource source({{1024, 768, 32, 85}});
        source.accept = false;
        DisplayModeList list(source);
        // The mode matches exactly, so the failure here is the source's refusal handed on.
        EXPECT_FALSE(list.setMode(1024, 768, 32, 85));
    }
    {
        // A stored Width far beyond any display scores past every limit; with 32-bit
        // wrapping arithmetic it would have picked an arbitrary mode.
        TableSource source({{800, 600, 32, 85}, {1024, 768, 32, 85}});
        DisplayModeList list(source);
        EXPECT_FALSE(list.setMode(2000000000, 768, 32, 85));
        // For 800 × 600 the two distances add up to 4000001400, more than a signed 32-bit integer
        // can hold.
        EXPECT_FALSE(list.setMode(-2000000000, -2000000000, 32, 85));
        EXPECT_TRUE(source.changed.empty());
    }
}

TEST(DisplayModeList, RestoreAsksTheSourceEvenWhenNothingWasSet)
{
    TableSource source({{1024, 768, 32, 85}});
    DisplayModeList list(source);
    EXPECT_TRUE(list.restore());
    EXPECT_TRUE(list.restore());
    // Both calls arrive: the list passes each one on instead of tracking whether a mode was set.
    EXPECT_EQ(source.restores, 2);
    EXPECT_TRUE(source.changed.empty());
}

TEST(DisplayModeList, ResolutionMenuStopsBeforeThePreferencesIds)
{
    std::vector<Mode> many;
    // Widths from 640 to 1832 at one height: sorting keeps this order, and as each resolution is
    // unique, the refresh step removes none.
    for (int i = 0; i < 150; ++i)
        many.push_back({640 + 8 * i, 480, 32, 60});
    TableSource source(many);
    DisplayModeList list(source);
    prepareAsTheWindowDoes(list);
    ASSERT_EQ(list.modes.count, 150);
    // The menu has the ids 201 to 299, so the 150 − 99 = 51 smallest modes are left out. Id 201 is
    // list entry 51 and id 299 is entry 51 + 98 = 149.
    EXPECT_EQ(list.menuEntryCount(), 99);
    EXPECT_EQ(list.menuMode(200), nullptr);
    EXPECT_EQ(list.menuMode(300), nullptr);
    ASSERT_NE(list.menuMode(201), nullptr);
    ASSERT_NE(list.menuMode(299), nullptr);
    // The 99 largest, in list order.
    EXPECT_EQ(list.menuMode(201)->width, 640 + 8 * 51);
    EXPECT_EQ(list.menuMode(299)->width, 640 + 8 * 149);

    TableSource few({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    DisplayModeList small(few);
    // With fewer than 99 modes none is skipped: id 201 is the first entry, and the id after the
    // last one gives null.
    EXPECT_EQ(small.menuEntryCount(), 2);
    EXPECT_EQ(small.menuMode(201)->width, 800);
    EXPECT_EQ(small.menuMode(202)->width, 1024);
    EXPECT_EQ(small.menuMode(203), nullptr);
}
