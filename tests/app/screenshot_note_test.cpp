// The screenshot key's note: shown for two seconds of wall-clock time, then gone; a long
// path keeps its end, the file's name.
#include <gtest/gtest.h>

#include <string>

#include "app/screenshot_note.h"

TEST(ScreenshotNote, ShowsForTwoSecondsThenNothing)
{
    ScreenshotNote note;
    EXPECT_EQ(note.textAt(0), "");  // nothing before a screenshot
    note.show("Screenshot saved as /home/me/Desktop/ScreenShot03.png", 100.0);
    struct Case {
        double now;
        bool shown;
    } cases[] = {{100.0, true}, {101.0, true}, {101.99, true}, {102.0, false}, {150.0, false}, {99.0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(note.textAt(c.now).empty(), !c.shown) << c.now;
    note.show("Screenshot saved as /home/me/ScreenShot04.png", 150.0);  // a new one starts again
    EXPECT_EQ(note.textAt(151.0), "Screenshot saved as /home/me/ScreenShot04.png");
}

TEST(ScreenshotNote, ALongPathKeepsTheFileName)
{
    ScreenshotNote note;
    const std::string path = "Screenshot saved as /home/someone/" + std::string(80, 'x') + "/ScreenShot00.png";
    note.show(path, 0);
    const std::string shown = note.textAt(0);
    EXPECT_EQ(shown.size(), static_cast<size_t>(ScreenshotNote::MAX_CHARACTERS));
    EXPECT_EQ(shown.compare(0, 3, "..."), 0) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 17), "/ScreenShot00.png");
}
