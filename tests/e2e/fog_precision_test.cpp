// The fog at 16 bits seen from outside: the show's pictures at --fog-precision 16 are the
// pictures at 8 but for the rounding the 8-bit thickness adds (a mean difference of at most
// 1.5 levels, and not none: the 16-bit path is taken), the benchmark says which precision it
// drew with, and a stored precision that is neither 8 nor 16 is said and drawn at 8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/show_picture.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

// The frame at time t (from a second before it) at the given precision.
Picture picture(double t, const char* bits)
{
    Frame frame;
    frame.step = 0.25;
    frame.options = {"--fog-precision", bits};
    frame.capture(t - 1, t, 6);
    EXPECT_EQ(frame.status(), 0) << frame.errors();
    return frame.picture();
}

}  // namespace

TEST(FogPrecision, TheShowAtSixteenBitsIsTheShowAtEight)
{
    REQUIRE_STAGED_CONTENT();
    // The cavern's haze and dome, the fire, the light column in the hall, the sky sphere.
    for (double t : {10.0, 30.0, 75.0, 95.0}) {
        const Picture eight = picture(t, "8"), sixteen = picture(t, "16");
        ASSERT_EQ(eight.rgb.size(), sixteen.rgb.size()) << t;
        ASSERT_FALSE(eight.rgb.empty());
        const double mean = meanDifference(eight, sixteen);
        EXPECT_LE(mean, 1.5) << t << " s";
        if (t == 10.0) {
            EXPECT_GT(mean, 0.0) << "the same bytes: the 16-bit path was not taken";
        }
    }
}

TEST(FogPrecision, TheBenchmarkNamesItAndAStoredValueThatIsNoPrecisionIsSaid)
{
    REQUIRE_STAGED_CONTENT();
    const testsupport::ScratchSettings settings;
    ASSERT_TRUE(settings.write("FogPrecision = 12\n"));
    const std::vector<std::string> run = {"--benchmark", "--frames",   "1",          "--size",
                                          "64x48",       "--no-sound", "--offscreen"};
    auto r = testsupport::runProgram(FOGDEMO_PROGRAM, run, {"XDG_CONFIG_HOME=" + settings.dir().path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::lineAfter(r.out, "Fog:"), "          8 bits (destination alpha)");
    EXPECT_NE(r.err.find("fogdemo: the stored FogPrecision 12 is neither 8 nor 16"), std::string::npos) << r.err;

    ASSERT_TRUE(settings.write("FogPrecision = 16\n"));
    r = testsupport::runProgram(FOGDEMO_PROGRAM, run, {"XDG_CONFIG_HOME=" + settings.dir().path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::lineAfter(r.out, "Fog:"), "          16 bits (RGBA16F target)");
}
