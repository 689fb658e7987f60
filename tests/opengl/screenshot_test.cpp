// Screenshot names and the capture of a frame: the first free number, names that count as
// taken, and rows saved upright and without gaps whatever the width.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "image/image_data.h"
#include "opengl/screenshot.h"
#include "tests/opengl/recording_gl.h"
#include "tests/support/test_support.h"

namespace {

// Checks the search for a free screenshot name against real entries in a scratch directory, and
// the saving of a frame against pixels held by a recording GL table. The naming tests fill the
// directory through nameIn, which also builds the expected path, so both sides share one two-digit
// pattern. The capture tests load the recording log with a frame before saving; the successful
// save is then read back through ImageData and compared with the pixels that went in.
std::string nameIn(const testsupport::ScratchDir& dir, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "ScreenShot%02d.png", n);
    return dir.file(name);
}

TEST(ScreenshotNames, TheFirstFreeNumber)
{
    testsupport::ScratchDir dir;
    EXPECT_EQ(findFreeScreenshotName(dir.path()), nameIn(dir, 0));
    // A trailing slash on the folder must not show up as a doubled one in the result.
    EXPECT_EQ(findFreeScreenshotName(dir.path() + "/"), nameIn(dir, 0));
    testsupport::writeFile(nameIn(dir, 0), std::string("x"));
    testsupport::writeFile(nameIn(dir, 1), std::string("x"));
    EXPECT_EQ(findFreeScreenshotName(dir.path()), nameIn(dir, 2));
    // A gap is filled even when higher numbers exist.
    testsupport::writeFile(nameIn(dir, 5), std::string("x"));
    // Numbers 1 and 5 remain, so the search has to go back to 0 rather than on to 2 or 6.
    std::remove(nameIn(dir, 0).c_str());
    EXPECT_EQ(findFreeScreenshotName(dir.path()), nameIn(dir, 0));
}

TEST(ScreenshotNames, AnythingUnderANameTakesIt)
{
    testsupport::ScratchDir dir;
    testsupport::writeFile(nameIn(dir, 0), std::string("not readable"));
    // With no permissions, an ordinary user cannot open the file, so a search that tests names by
    // opening them would call number 0 free.
    ASSERT_EQ(chmod(nameIn(dir, 0).c_str(), 0), 0);
    // The link's target does not exist: a check that follows links would report number 1 as
    // missing.
    ASSERT_EQ(symlink("/nonexistent/target", nameIn(dir, 1).c_str()), 0);
    ASSERT_EQ(mkdir(nameIn(dir, 2).c_str(), 0700), 0);
    EXPECT_EQ(findFreeScreenshotName(dir.path()), nameIn(dir, 3));
}

TEST(ScreenshotNames, NoneFreeAfterNinetyNine)
{
    testsupport::ScratchDir dir;
    // Numbers 0 to 99 use up the two-digit names; the answer is then an empty string, not a
    // three-digit name.
    for (int n = 0; n < 100; ++n)
        testsupport::writeFile(nameIn(dir, n), std::string("x"));
    EXPECT_EQ(findFreeScreenshotName(dir.path()), "");
}

TEST(ScreenshotCapture, RowsAreUprightAndPackedAtAnOddWidth)
{
    recording::reset();
    // A row is 801 × 3 = 2403 bytes, not a multiple of 4, so GL's default pack alignment would pad
    // it to 2404 and shift each following row.
    const int width = 801, height = 3;
    // GL's bottom row first: row r of the read-back has red r and green from the column.
    std::vector<uint8_t>& fb = recording::log().framebuffer;
    recording::log().framebufferWidth = width;
    fb.resize(static_cast<size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &fb[(static_cast<size_t>(row) * width + x) * 3];
            p[0] = static_cast<uint8_t>(100 + row);
            // Green and blue together identify the column within byte range: column 800 gives 800
            // % 251 = 47 and 800 / 251 = 3.
            p[1] = static_cast<uint8_t>(x % 251);
            p[2] = static_cast<uint8_t>(x / 251);
        }
    }
    testsupport::ScratchDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(saveFramebufferImage(recording::table(), width, height, path.c_str()));
    const std::vector<std::string> calls = recording::take();
    ASSERT_EQ(calls.size(), 2u);
    // The alignment has to be set before the pixels are read, hence its place as the first call.
    EXPECT_EQ(calls[0], recording::call("glPixelStorei", GL_PACK_ALIGNMENT, 1));

    ImageData image;
    ASSERT_TRUE(image.readImageFile(path.c_str(), true, 0));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.format, PIXEL_RGB8);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; x += 50) {
            const uint8_t* p = image.getPixels(0) + (static_cast<size_t>(row) * width + x) * 3;
            // Image row 0 expects red 102, from GL's row 2, and image row 2 expects 100.
            ASSERT_EQ(p[0], 100 + (height - 1 - row)) << "row " << row;  // top row = GL's last
            ASSERT_EQ(p[1], x % 251) << "column " << x;
            ASSERT_EQ(p[2], x / 251) << "column " << x;
        }
    }
}

TEST(ScreenshotCapture, NothingIsWrittenForAnEmptyAreaOrABadPath)
{
    recording::reset();
    testsupport::ScratchDir dir;
    EXPECT_FALSE(saveFramebufferImage(recording::table(), 0, 10, dir.file("a.png").c_str()));
    EXPECT_FALSE(testsupport::fileExists(dir.file("a.png")));
    recording::log().framebufferWidth = 2;
    // The frame itself is valid here, which leaves the missing folder as the cause of the failure.
    recording::log().framebuffer.assign(2 * 2 * 3, 0);
    EXPECT_FALSE(saveFramebufferImage(recording::table(), 2, 2, dir.file("no/such/folder.png").c_str()));
}

}  // namespace
