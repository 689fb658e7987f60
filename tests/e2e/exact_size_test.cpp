// Batch outputs at exactly the asked size: a screenshot, an exported frame and the benchmark
// are drawn into a framebuffer object of the asked size whatever the display — off-screen,
// and on a 1024 x 768 X screen that no 1920 x 1080 window fits on — and show the picture a
// window of that size would show: brought to the size of a window that fits (drawn the old
// way, straight into the window), they agree with its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/show_picture.h"
#include "tests/support/private_display.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

// The reference: a window that fits every screen here, drawn the old way.
const int REFERENCE_WIDTH = 960, REFERENCE_HEIGHT = 540;
// Mean absolute difference, in levels of 0 … 255, below which two pictures are the same
// picture: the same view drawn at two sizes differs by about half a level; shifted by 2 % of
// its width it differs by 4.
const double SAME_PICTURE = 1.5;

// The picture made smaller by a whole factor, each pixel the mean of its block.
Picture shrink(const Picture& p, int factor)
{
    Picture s;
    s.width = p.width / factor;
    s.height = p.height / factor;
    s.rgb.resize(static_cast<size_t>(s.width) * s.height * 3);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += p.rgb[(static_cast<size_t>(y * factor + dy) * p.width + x * factor + dx) * 3 + c];
                s.rgb[(static_cast<size_t>(y) * s.width + x) * 3 + c] = static_cast<uint8_t>(sum / (factor * factor));
            }
    return s;
}

// The cavern at 10 s.
class ExactSize : public ::testing::Test {
protected:
    testsupport::RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> all = {"--no-sound"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::string> env = environment;
        env.push_back("XDG_CONFIG_HOME=" + dir.path());
        return testsupport::runProgram(FOGDEMO_PROGRAM, all, env);
    }
    // A screenshot at 10 s of the given size, from three frames before it; false when the
    // run failed.
    bool screenshot(const std::string& file, int width, int height, std::vector<std::string> more = {},
                    const std::vector<std::string>& environment = {})
    {
        more.insert(more.end(), {"--size", std::to_string(width) + "x" + std::to_string(height), "--start", "9.7",
                                 "--fixed-step", "0.1", "--frames", "4", "--screenshot-at", "10", file});
        last = run(more, environment);
        return last.status == 0;
    }
    // The reference picture, drawn straight into a window of its size.
    void reference(const std::vector<std::string>& options = {})
    {
        ASSERT_TRUE(screenshot(dir.file("reference.png"), REFERENCE_WIDTH, REFERENCE_HEIGHT, options,
                               {"FOGDEMO_SCENE_IN_WINDOW=1"}))
            << last.err;
        ASSERT_TRUE(readPicture(dir.file("reference.png"), referencePicture));
        ASSERT_EQ(referencePicture.width, REFERENCE_WIDTH);
    }
    // The picture at path has exactly the size and, brought to the reference's size, its
    // picture.
    void expectExactAndSame(const std::string& path, int width, int height)
    {
        Picture p;
        ASSERT_TRUE(readPicture(path, p)) << path;
        EXPECT_EQ(p.width, width);
        EXPECT_EQ(p.height, height);
        EXPECT_LE(meanDifference(shrink(p, width / REFERENCE_WIDTH), referencePicture), SAME_PICTURE) << path;
    }

    testsupport::ScratchDir dir;
    testsupport::RunResult last;
    Picture referencePicture;
};

}  // namespace

TEST_F(ExactSize, OffScreenAScreenshotHasTheAskedSizeAndTheWindowsPicture)
{
    REQUIRE_STAGED_CONTENT();
    reference({"--offscreen"});
    ASSERT_TRUE(screenshot(dir.file("full-hd.png"), 1920, 1080, {"--offscreen"})) << last.err;
    expectExactAndSame(dir.file("full-hd.png"), 1920, 1080);
    // One frame four times larger again on each side (a single frame: CI has few cores).
    ASSERT_TRUE(screenshot(dir.file("uhd.png"), 3840, 2160, {"--offscreen"})) << last.err;
    expectExactAndSame(dir.file("uhd.png"), 3840, 2160);
}

TEST_F(ExactSize, OnAScreenSmallerThanTheSceneExportAndBenchmarkHaveTheAskedSize)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::PrivateDisplay display;  // 1024 x 768
    if (!display.started())
        GTEST_SKIP() << "needs Xvfb";
    reference();
    // Multisampled as well: the samples are resolved into the picture that is read.
    const std::string frames = dir.file("frames");
    // The frame at 10 s (or a 240th of a second after it).
    last = run({"--size", "1920x1080", "--fsaa", "4", "--start", "10", "--fps", "240", "--frames", "1",
                "--export-frames", frames});
    ASSERT_EQ(last.status, 0) << last.err;
    expectExactAndSame(frames + "/frame_00000.png", 1920, 1080);

    last = run({"--size", "1920x1080", "--benchmark", "--frames", "1"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(testsupport::lineAfter(last.out, "Size:"), "         1920x1080") << last.out;
}

TEST_F(ExactSize, WithoutASizeABatchRunDrawsEightHundredBySixHundred)
{
    REQUIRE_STAGED_CONTENT();
    // The menu bar's height is not taken off, whatever the window's size.
    last = run({"--offscreen", "--benchmark", "--frames", "1"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(testsupport::lineAfter(last.out, "Size:"), "         800x600") << last.out;
}
