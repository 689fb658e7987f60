// The demo's timeline seen from outside: the program runs a short stretch at a fixed step and
// saves the frame at a given time; the picture is judged by colour statistics of regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch/picture_checks.h"
#include "tests/e2e/show_picture.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

TEST(DemoTimeline, TheCavernInRedLightAtTenSeconds)
{
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(8, 10)) << f.errors();
    const ColorStats m = f.mean();
    EXPECT_GT(m.red, 40);
    EXPECT_GT(m.red, 2 * m.green);
    EXPECT_GT(m.red, 2 * m.blue);
}

TEST(DemoTimeline, TheFireBurnsAtThirtySeconds)
{
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(27, 30)) << f.errors();
    EXPECT_GT(f.hotFraction(), 0.005);
}

TEST(DemoTimeline, TheFireLooksTheSameAtAnyFrameStep)
{
    // At 30 s the big fire fills the left of the view. Frame steps longer than a
    // particle's life (an export at 1 fps) must not turn it into a dim lump.
    REQUIRE_STAGED_CONTENT();
    double share[3] = {0, 0, 0};
    const double steps[3] = {1.0 / 60, 0.25, 1.0};
    for (int k = 0; k < 3; ++k) {
        Frame f;
        f.step = steps[k];
        ASSERT_TRUE(f.capture(27, 30)) << f.errors();
        share[k] = f.hotFraction(0, 0.2, 0.4, 1);
    }
    EXPECT_GT(share[0], 0.03) << "no fire at 1/60 s steps";
    for (int k = 1; k < 3; ++k) {
        EXPECT_LT(share[k], 1.5 * share[0]) << "step " << steps[k];
        EXPECT_GT(share[k], share[0] / 1.5) << "step " << steps[k];
    }
}

TEST(DemoTimeline, CapturesLeaveOutTheFrameCounterUnlessAskedFor)
{
    // The same frame twice: as a clean capture, and with --with-overlay. At 30 s the top
    // left corner is red haze without blue; the counter's grey glyphs add blue there, and
    // nothing else of the picture may differ. Multisampled too: the overlay goes into the
    // resolved picture, whose depth buffer the scene never wrote.
    REQUIRE_STAGED_CONTENT();
    const std::vector<std::vector<std::string>> runs = {{}, {"--fsaa", "4"}};
    for (const std::vector<std::string>& run : runs) {
        const std::string named = run.empty() ? "single-sampled" : "--fsaa 4";
        Frame clean, withOverlay;
        clean.options = run;
        withOverlay.options = run;
        withOverlay.options.push_back("--with-overlay");
        ASSERT_TRUE(clean.capture(29, 30)) << clean.errors();
        ASSERT_TRUE(withOverlay.capture(29, 30)) << withOverlay.errors();
        const Picture& a = clean.picture();
        const Picture& b = withOverlay.picture();
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const size_t row = static_cast<size_t>(a.width) * 3;
        const int cornerWidth = a.width / 10, cornerHeight = a.height / 10;  // the counter's line
        int blueInClean = 0, glyphPixels = 0;
        for (int y = 0; y < cornerHeight; ++y)
            for (int x = 0; x < cornerWidth; ++x) {
                const uint8_t blueA = a.rgb[y * row + 3 * x + 2], blueB = b.rgb[y * row + 3 * x + 2];
                blueInClean += blueA >= 32;
                glyphPixels += blueB >= blueA + 32;
            }
        EXPECT_EQ(blueInClean, 0) << "the counter is in the clean capture, " << named;
        EXPECT_GE(glyphPixels, 8) << "no counter with --with-overlay, " << named;
        EXPECT_EQ(std::memcmp(a.rgb.data() + cornerHeight * row, b.rgb.data() + cornerHeight * row,
                              (a.height - cornerHeight) * row),
                  0)
            << named;
    }
}

TEST(DemoTimeline, TheShaftOfLightInTheHallReadsAsABeamAtSeventyFiveSeconds)
{
    // Passing the white column against the hall's dark rock: a pale vertical band, clearly
    // brighter than what lies on both sides of it.
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(72.5, 75)) << f.errors();
    const BeamStats s = beamStats(f.picture());
    SCOPED_TRACE(testing::Message() << "band " << s.from << "-" << s.to << ": " << s.band << " against " << s.left
                                    << " and " << s.right << ", saturation " << s.bandSaturation << " against "
                                    << s.sideSaturation);
    EXPECT_GE(s.band, 1.15 * s.left);
    EXPECT_GE(s.band, 1.15 * s.right);
    EXPECT_LE(s.bandSaturation, 0.33);
    EXPECT_LT(s.bandSaturation, s.sideSaturation);
    EXPECT_GT(s.from, 0.2);  // well inside the view
    EXPECT_LT(s.to, 0.8);
}

TEST(DemoTimeline, TheFlashAtEightySecondsIsBrighterThanSecondsBefore)
{
    REQUIRE_STAGED_CONTENT();
    Frame before, flash;
    ASSERT_TRUE(before.capture(77, 78)) << before.errors();
    ASSERT_TRUE(flash.capture(79.5, 80)) << flash.errors();
    EXPECT_GT(flash.mean().luminance(), before.mean().luminance() + 40);
}

TEST(DemoTimeline, TheSkySceneIsBlueAndCyanAtNinetyFiveSeconds)
{
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(92, 95)) << f.errors();
    const ColorStats m = f.mean();
    EXPECT_GT(m.blue, m.red + 15);
    EXPECT_GT(m.green, m.red);
    EXPECT_GT(m.luminance(), 60);
}

TEST(DemoTimeline, BlackWithWhiteCreditsAtOneHundredTenSeconds)
{
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(108.5, 110)) << f.errors();
    EXPECT_LT(f.mean().luminance(), 50);
    const double gap = f.mean(0, 0.33, 1, 0.47).luminance();  // between the title and the text
    EXPECT_LT(gap, 5);
    EXPECT_GT(f.mean(0.15, 0.2, 0.85, 0.3).luminance(), gap + 15);  // "Credits"
    EXPECT_GT(f.mean(0.03, 0.5, 0.8, 0.7).luminance(), gap + 8);    // the credits lines
    EXPECT_LT(f.mean(0, 0.8, 1, 1).luminance(), 5);                 // nothing below them
}

TEST(DemoTimeline, AfterOneHundredTwelveSecondsTheCavernComesBack)
{
    REQUIRE_STAGED_CONTENT();
    Frame f;
    ASSERT_TRUE(f.capture(111, 1.0, 40)) << f.errors();
    const ColorStats m = f.mean();
    EXPECT_GT(m.red, 2 * m.green);
    EXPECT_GT(m.red, 30);
}

TEST(DemoTimeline, SkippingPolygonsOutsideTheViewChangesNoPixel)
{
    REQUIRE_STAGED_CONTENT();
    for (double t : {5.0, 92.0}) {
        Frame culled, everything;
        ASSERT_TRUE(culled.capture(t - 0.5, t)) << culled.errors();
        ASSERT_TRUE(everything.capture(t - 0.5, t, 0, {"FOGDEMO_DRAW_ALL_POLYGONS=1"})) << everything.errors();
        const Picture& a = culled.picture();
        const Picture& b = everything.picture();
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        EXPECT_EQ(std::memcmp(a.rgb.data(), b.rgb.data(), static_cast<size_t>(a.width) * a.height * 3), 0)
            << "at " << t << " s";
    }
}

namespace {

// Two ways of drawing the same show: the frames at 10, 30, 47, 75 and 95 s, drawn with options a
// and with options b, differ by at most one level on average in every channel, and in at most
// 0.5 % of the pixels by more than 8 levels.
void expectTheSamePictures(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (double t : {10.0, 30.0, 47.0, 75.0, 95.0}) {
        Frame first, second;
        first.options = a;
        second.options = b;
        ASSERT_TRUE(first.capture(t - 0.5, t)) << first.errors();
        ASSERT_TRUE(second.capture(t - 0.5, t)) << second.errors();
        const Picture& p = first.picture();
        const Picture& q = second.picture();
        ASSERT_EQ(p.width, q.width);
        ASSERT_EQ(p.height, q.height);
        const int pixels = p.width * p.height;
        double difference[3] = {0, 0, 0};
        int far = 0;  // pixels with a channel more than 8 levels off
        for (int i = 0; i < pixels; ++i) {
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(p.rgb[3 * i + c] - q.rgb[3 * i + c]);
                difference[c] += d;
                largest = std::max(largest, d);
            }
            far += largest > 8;
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(difference[c] / pixels, 1.0) << "channel " << c << " at " << t << " s";
        EXPECT_LE(far, pixels / 200) << "at " << t << " s";
    }
}

}  // namespace

TEST(DemoTimeline, BothDrawPathsGiveTheSamePicture)
{
    // Pixels differ only where coplanar polygons tie in depth.
    REQUIRE_STAGED_CONTENT();
    expectTheSamePictures({"--draw", "immediate"}, {"--draw", "batched"});
}

TEST(DemoTimeline, TheFogDistanceFromTheTextureOrAProgramGivesTheSamePicture)
{
    REQUIRE_STAGED_CONTENT();
    expectTheSamePictures({"--fog-distance", "texture"}, {"--fog-distance", "program"});
}

TEST(DemoTimeline, CompressedOrDecompressedTexturesGiveTheSamePicture)
{
    REQUIRE_STAGED_CONTENT();
    expectTheSamePictures({"--texture-compression", "on"}, {"--texture-compression", "off"});
}

TEST(DemoTimeline, AMissingRequiredExtensionIsReportedAndTheProgramEnds)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir config;
    const auto r = testsupport::runProgram(
        FOGDEMO_PROGRAM, {"--offscreen", "--size", "160x120", "--no-sound", "--frames", "5"},
        {"XDG_CONFIG_HOME=" + config.path(), "FOGDEMO_HIDE_GL_EXTENSIONS=GL_EXT_blend_subtract"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Missing extensions"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("The following required OpenGL extensions are supported:\n\nGL_ARB_texture_env_combine\n"
                         "GL_EXT_texture3D\nGL_EXT_texture_edge_clamp\n\nToo bad, these required OpenGL extensions "
                         "aren't supported by the graphic card and driver you're using:\n\nGL_EXT_blend_subtract\n\n"
                         "This application will now exit."),
              std::string::npos)
        << r.err;
}

TEST(DemoTimeline, MissingContentIsNamedFileByFileWithoutACrash)
{
    testsupport::ScratchDir empty;  // no level, no textures, no path, no music
    const auto r = testsupport::runProgram(
        FOGDEMO_PROGRAM,
        {"--offscreen", "--size", "160x120", "--frames", "20", "--fixed-step", "5", "--data", empty.path()},
        {"XDG_CONFIG_HOME=" + empty.path()});
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* file :
         {"Path.pth", "Music.ogg", "../Textures/Dirt2a.dds", "../Textures/Particle.png",
          "../Textures/CubeMaps/Sky/sky_posx.jpg", "../Textures/font2.dds", "ZivoVeve.t3d", "Sky.t3d"})
        EXPECT_NE(r.err.find(std::string("fogdemo: cannot load ") + file + ": not found\n"), std::string::npos)
            << file << "\n"
            << r.err;
    EXPECT_NE(r.err.find("fogdemo: 12 content files missing or rejected"), std::string::npos) << r.err;
}
