// The unattended modes: the benchmark's report, results file and plot with this run's
// overrides, the picture self-check, and the export of the timeline as frames with the music.
// They draw off-screen: no display is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/picture_checks.h"
#include "image/image_data.h"
#include "tests/e2e/show_picture.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

// A single run feeds every check here: the text report on standard output, the progress on
// standard error, and the CSV, SVG and JSON files. The expected counts all follow from the step of
// 0.5 s, so a change of step or of the show's length changes 225, 222 and 22 together.
TEST(BatchModes, BenchmarkReportsOnePassByPhaseWithItsSetupAndScore)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::string csv = dir.file("frames.csv"), svg = dir.file("frames.svg"), report = dir.file("report.json");
    // A coarse step keeps the pass short; the report is the same as at 1/60 s.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--benchmark", "--fixed-step", "0.5", "--size", "160x120", "--no-sound",
                                            "--offscreen", "--results-file", csv, "--plot", svg, "--report-json",
                                            report},
                                           {"XDG_CONFIG_HOME=" + dir.path(), "LP_NUM_THREADS=2"});
    // Everything below parses this run's output, so a failed run stops here and shows its standard
    // error.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::lineAfter(r.out, "fogdemo "), "1.0.0 benchmark");
    EXPECT_FALSE(testsupport::lineAfter(r.out, "Renderer:").empty()) << r.out;
    EXPECT_FALSE(testsupport::lineAfter(r.out, "GL version:").empty()) << r.out;
    EXPECT_FALSE(testsupport::lineAfter(r.out, "CPU:").empty()) << r.out;
    // lineAfter keeps the padding between label and value, so the leading spaces are part of the
    // expected text, and realigning the report's columns means changing these strings.
    EXPECT_EQ(testsupport::lineAfter(r.out, "Threads:"), "      2 (LP_NUM_THREADS)");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Size:"), "         160x120");
    EXPECT_EQ(testsupport::lineAfter(r.out, "FSAA:"), "         off");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Anisotropic:"), "  off");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Vsync:"), "        off");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Draw path:"), "    batched");
    // llvmpipe has fragment programs, and a software rasteriser gets plain texels.
    EXPECT_EQ(testsupport::lineAfter(r.out, "Fog distance:"), " program");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Textures:"),
              "     decompressed at load to 8-bit RGB or RGBA (auto: a software rasteriser)");
    // Three frames of warm-up are what separates the two totals below: 225 frames in the pass, 225
    // - 3 = 222 in the statistics.
    EXPECT_NE(testsupport::lineAfter(r.out, "Warm-up:").find("the first 3 frames"), std::string::npos) << r.out;
    // 0.5 … 112.5 s: the pass ends with the frame that restarts the timeline.
    EXPECT_EQ(std::atoi(testsupport::lineAfter(r.out, "Pass:").c_str()), 225);

    // One line per phase, and the whole pass: the counted frames add up.
    long sum = 0;
    // The space after each name belongs to the search text. The numbers that follow may be padded
    // to any width, because sscanf skips white space before them.
    for (const char* phase : {"cavern ", "hall ", "flash ", "sky ", "credits "}) {
        long frames = 0;
        double median = 0, p95 = 0, p99 = 0, max = 0;
        // sscanf returns how many numbers it stored. A row with fewer than five stops the test
        // here, before the zeros the variables start with are compared.
        ASSERT_EQ(std::sscanf(testsupport::lineAfter(r.out, phase).c_str(), "%ld %lf %lf %lf %lf", &frames, &median,
                              &p95, &p99, &max),
                  5)
            << phase << "\n"
            << r.out;
        EXPECT_GT(frames, 0) << phase;
        // Percentiles of one set of frame times can only rise from the median to the maximum. The
        // strict 0 < median also catches a column that was never filled.
        EXPECT_TRUE(0 < median && median <= p95 && p95 <= p99 && p99 <= max) << phase << r.out;
        sum += frames;
    }
    long all = 0;
    // The text "all " also occurs within "hall ", so this lookup depends on lineAfter taking the
    // row that starts with it. The hall's row would give the hall's count, not 222.
    ASSERT_EQ(std::sscanf(testsupport::lineAfter(r.out, "all ").c_str(), "%ld", &all), 1) << r.out;
    EXPECT_EQ(all, 222);  // the warm-up frames left out
    // Equal sums mean that no counted frame falls outside the five phases or is counted in two of
    // them.
    EXPECT_EQ(sum, all);
    EXPECT_NE(r.out.find("own work (no GL)"), std::string::npos);
    // The search runs from the end, and the newline after the score must be the last character of
    // the output, so nothing may be printed behind it. The 15 used below is the length of "fogdemo
    // Score: ", which puts atoi on the first character after it.
    const size_t score = r.out.rfind("fogdemo Score: ");
    ASSERT_NE(score, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n', score), r.out.size() - 1);  // the last line
    EXPECT_GT(std::atoi(r.out.c_str() + score + 15), 0);
    // Progress goes to standard error, which keeps standard output a plain report that can be
    // parsed.
    EXPECT_NE(r.err.find("benchmark: 100 %"), std::string::npos) << r.err;

    std::ifstream in(csv);
    std::string header, line;
    std::getline(in, header);
    // The scale column is absent because this run sets no target frame rate; with --target-fps the
    // header ends in ",scale".
    EXPECT_EQ(header, "frame,time,phase,ms,warmup");
    int lines = 0, hall = 0;
    while (std::getline(in, line)) {
        ++lines;
        // The commas on both sides make the match a whole field.
        hall += line.find(",hall,") != std::string::npos;
    }
    // The file lists the warm-up frames too, marked in their own column, hence 225 rows and not
    // the 222 of the statistics.
    EXPECT_EQ(lines, 225);
    // At 0.5 s a frame, 68 to 78.5 s gives (78.5 - 68) / 0.5 + 1 = 22 rows, both ends included.
    EXPECT_EQ(hall, 22);  // 68 … 78.5 s

    const std::string plot = testsupport::readText(svg);
    EXPECT_NE(plot.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(plot.find(">credits</text>"), std::string::npos);

    // The same report as JSON: what the text says, as fields a dashboard reads.
    const nlohmann::json json = nlohmann::json::parse(testsupport::readText(report), nullptr, false);
    // The parser is told not to throw: malformed text gives a discarded value, which is not an
    // object, so the test fails here and prints the file.
    ASSERT_TRUE(json.is_object()) << testsupport::readText(report);
    EXPECT_EQ(json["score"].get<long>(), std::atol(r.out.c_str() + score + 15));
    // substr(9) drops the nine spaces of padding that the text report puts before the size.
    EXPECT_EQ(std::to_string(json["size"]["width"].get<int>()) + "x" +
                  std::to_string(json["size"]["height"].get<int>()),
              testsupport::lineAfter(r.out, "Size:").substr(9));
    EXPECT_EQ(json["threads"], "2 (LP_NUM_THREADS)");
    EXPECT_EQ(json["pass"]["frames"], 225);
    EXPECT_EQ(json["all"]["frames"], all);
    ASSERT_EQ(json["phases"].size(), 5u);
    // The phases are an array in the order of the show, so index 1 is the hall, after the cavern.
    EXPECT_EQ(json["phases"][1]["name"], "hall");
    EXPECT_EQ(json["stages"].size(), 11u);                       // music … swap, the present among them
    EXPECT_GT(json["stages"][2]["wall_ms"].get<double>(), 0.0);  // the scene
}

// Each stored value differs from the option given for it (0 against 4x, 0 against on, 1 against
// off, program against texture). The report therefore shows which of the two was used, and an
// option written back to the file would change its text.
TEST(BatchModes, OverridesOfTheRenderingSettingsHoldForTheRunOnly)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::string stored = "FSAALevel = 0\nAnisotropic = 0\nVSync = 1\nFogDistance = \"program\"\n";
    // The settings file lies in a folder below XDG_CONFIG_HOME, which has to exist before the file
    // can be written.
    std::filesystem::create_directories(dir.file("Quorl"));
    ASSERT_TRUE(testsupport::writeFile(dir.file("Quorl/settings.toml"), stored));
    // A few frames: llvmpipe draws 4x multisampling with anisotropic filtering slowly.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--benchmark", "--frames", "2", "--fixed-step", "1", "--size", "64x48",
                                            "--no-sound", "--offscreen", "--fsaa", "4", "--anisotropic=on", "--vsync",
                                            "off", "--fog-distance", "texture", "--texture-compression", "on"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::lineAfter(r.out, "FSAA:"), "         4x") << r.out;
    EXPECT_EQ(testsupport::lineAfter(r.out, "Anisotropic:"), "  on");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Vsync:"), "        off");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Fog distance:"), " texture");
    EXPECT_EQ(testsupport::lineAfter(r.out, "Textures:"),
              "     compressed blocks as stored (--texture-compression on)");
    const std::string settings = testsupport::readText(dir.file("Quorl/settings.toml"));
    // Each value is looked for separately, so the run may rewrite the file or add other settings
    // as long as these four keep their text.
    for (const char* value : {"FSAALevel = 0", "Anisotropic = 0", "VSync = 1", "FogDistance = \"program\""})
        EXPECT_NE(settings.find(value), std::string::npos) << value << "\n" << settings;
}

TEST(BatchModes, WithoutFragmentProgramsTheFogDistanceComesFromTheTexture)
{
    // The default falls back without a word; a run that asked for programs is told.
    REQUIRE_STAGED_CONTENT();
    // Both passes hide the same extension and must end up with the texture; only the message on
    // standard error may differ. Each has its own configuration folder, so nothing stored by the
    // first reaches the second.
    for (bool asked : {false, true}) {
        testsupport::ScratchDir dir;
        std::vector<std::string> args = {"--benchmark", "--frames",   "2",          "--size",
                                         "64x48",       "--no-sound", "--offscreen"};
        if (asked)
            args.insert(args.end(), {"--fog-distance", "program"});
        const auto r = testsupport::runProgram(
            FOGDEMO_PROGRAM, args,
            {"XDG_CONFIG_HOME=" + dir.path(), "FOGDEMO_HIDE_GL_EXTENSIONS=GL_ARB_fragment_program"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(testsupport::lineAfter(r.out, "Fog distance:"), " texture") << r.out;
        // Comparing with asked checks both directions: the message must appear when programs were
        // requested and must be absent when they were not.
        EXPECT_EQ(r.err.find("no usable fragment programs") != std::string::npos, asked) << r.err;
    }
}

TEST(BatchModes, SelfCheckOfThePicturePassesOnEveryCheck)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, {"--validate", "--no-sound", "--offscreen"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    // A failing status does not end the test, so the verdict and the number of lines are still
    // checked and the output names the check that failed.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Self-check passed: 0 of 8 checks failed"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10);  // a heading, eight checks, the verdict
}

TEST(BatchModes, ExportWritesNumberedFramesAndTheMusicOfExactlyTheirDuration)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::string out = dir.file("video");
    // One frame a second keeps the export short: the 112 s of the show are 112 frames, at
    // 0, 1, … 111 s.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--export-frames", out, "--fps", "1", "--size", "64x48", "--offscreen"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testsupport::fileExists(out + "/frame_00000.png"));
    // Numbering starts at 0, so 112 frames end at 00111, and a file 00112 would be one frame too
    // many.
    EXPECT_TRUE(testsupport::fileExists(out + "/frame_00111.png"));
    EXPECT_FALSE(testsupport::fileExists(out + "/frame_00112.png"));
    // The duration is one frame longer than the time of the last picture: frame 111 is drawn at
    // 111 s and stays for 1 / fps, here one second, so the music has to last 112 s.
    EXPECT_NE(r.out.find("Exported 112 frames at 1 fps, 112.00 s with the music (the show at 0.00 to 111.00 s"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("export: 100 % (112 of 112 frames, the show at 111.00 s)"), std::string::npos) << r.err;
    const auto wav = testsupport::readFile(out + "/music.wav");
    // The subtraction below is unsigned and would wrap round for a file shorter than the 44 bytes
    // of header, and the read of the first four bytes needs them to exist.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // 112 frames at 1 fps: exactly 112 s of 44.1 kHz 16-bit stereo.
    EXPECT_EQ(wav.size() - 44, 112u * 44100u * 4u);
}

TEST(BatchModes, AnExportFrameIsTheShowAtItsTimeAsAScreenshotAloneDrawsIt)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::vector<std::string> common = {"--size", "96x72", "--offscreen"};
    // The arguments are taken by value because the common ones are appended to them. Export and
    // screenshots share the same size this way, without which their files could not be equal.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return testsupport::runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + dir.path()});
    };
    // Frame k at k / fps: frame 0 is the show at 0 s, frame 1 at 0.5 s.
    const auto exported = run({"--export-frames", dir.file("f"), "--fps", "2", "--frames", "2"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("Exported 2 frames at 2 fps, 1.00 s with the music"), std::string::npos)
        << exported.out;
    EXPECT_FALSE(testsupport::fileExists(dir.file("f/frame_00002.png")));
    struct Shot {
        const char* time;
        const char* frame;
    } shots[] = {{"0", "f/frame_00000.png"}, {"0.5", "f/frame_00001.png"}};
    for (const Shot& shot : shots) {
        // Alone, --screenshot-at is a run of its own: it draws the show at T, saves it, ends.
        const std::string file = dir.file(std::string("at") + shot.time + ".png");
        const auto r = run({"--screenshot-at", shot.time, file});
        ASSERT_EQ(r.status, 0) << shot.time << "\n" << r.err;
        // 18 is the length of "Saved the show at ", so the message must be the very start of the
        // output.
        EXPECT_EQ(r.out.compare(0, 18, "Saved the show at "), 0) << r.out;
        // The files are compared byte for byte, so the pixels and the way they are encoded must
        // both be the same, whichever mode wrote them.
        EXPECT_EQ(testsupport::readFile(file), testsupport::readFile(dir.file(shot.frame))) << shot.time;
    }
}

TEST(BatchModes, AScreenshotAloneIsTheShowAsARunArrivingThereShowsIt)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const auto shoot = [&](std::vector<std::string> args, const std::string& file) {
        args.insert(args.end(), {"--size", "160x120", "--offscreen", "--no-sound", "--screenshot-at", "30", file});
        const auto r = testsupport::runProgram(FOGDEMO_PROGRAM, args, {"XDG_CONFIG_HOME=" + dir.path()});
        // This has to be EXPECT: ASSERT returns without a value, which a lambda returning a
        // Picture does not allow. The sizes asserted after the calls stop the test if a picture
        // was not read.
        EXPECT_EQ(r.status, 0) << r.err;
        Picture picture;
        readPicture(file, picture);
        return picture;
    };
    // At 30 s the big fire burns: the picture at T drawn at once has its particles settled.
    const Picture alone = shoot({}, dir.file("alone.png"));
    // From 26 s in steps of 0.05 s the show reaches 30 s after 80 steps, so the limit of 100
    // frames leaves room for the screenshot to be taken.
    const Picture arriving = shoot({"--start", "26", "--fixed-step", "0.05", "--frames", "100"}, dir.file("run.png"));
    ASSERT_EQ(alone.width, 160);
    ASSERT_EQ(alone.height, 120);
    ASSERT_EQ(arriving.width, 160);
    // The corners are fractions of the picture, so 0, 0, 1, 1 covers all of it. Colours over the
    // whole picture are compared with a tolerance, not pixel by pixel, since the two runs reach
    // the fire by different steps.
    const ColorStats a = regionStats(alone, 0, 0, 1, 1), b = regionStats(arriving, 0, 0, 1, 1);
    EXPECT_NEAR(a.red, b.red, 12.0);
    EXPECT_NEAR(a.green, b.green, 12.0);
    EXPECT_NEAR(a.blue, b.blue, 12.0);
    EXPECT_NEAR(fireFraction(alone), fireFraction(arriving), 0.05);
}

TEST(BatchModes, TheDebugOverlayDescribesTheRunBelowItsErrorReport)
{
    REQUIRE_STAGED_CONTENT();
    // The credits at 111 s are white letters on black above 0.7 of the height: below them
    // only the overlay's description of the run can light pixels.
    double lit[2] = {0, 0};
    // The loop variable is both the stored ShowDebugInfo and the index of the result. Both runs
    // pass --with-overlay, so the setting is the only difference between the two pictures.
    for (int debug = 0; debug < 2; ++debug) {
        const testsupport::ScratchSettings settings;
        ASSERT_TRUE(settings.write("ShowDebugInfo = " + std::to_string(debug) + "\n"));
        const std::string file = settings.dir().file("shot.png");
        const auto r = testsupport::runProgram(
            FOGDEMO_PROGRAM, {"--offscreen", "--size", "320x240", "--with-overlay", "--screenshot-at", "111", file},
            {"XDG_CONFIG_HOME=" + settings.dir().path()});
        ASSERT_EQ(r.status, 0) << r.err;
        ImageData image;
        ASSERT_TRUE(image.readImageFile(file.c_str(), true, 0));
        ASSERT_EQ(image.format, PIXEL_RGB8);
        // The region starts at 0.72 of the height, just below the 0.7 where the credits end, so
        // their letters cannot add to the brightness measured.
        lit[debug] = regionStats(pictureOf(image), 0, 0.72, 0.6, 0.98).luminance();
    }
    EXPECT_LT(lit[0], 1.0);
    EXPECT_GT(lit[1], 3.0);  // its lines (13 of 0.024 of the height) light a few per cent
}

TEST(BatchModes, AnExportWithoutASizeIsEvenOnBothSides)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--export-frames", dir.file("f"), "--frames", "1", "--offscreen"},
                                           {"XDG_CONFIG_HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto png = testsupport::readFile(dir.file("f/frame_00000.png"));
    ASSERT_GT(png.size(), 24u);
    // PNG stores its numbers with the highest byte first. The signature takes 8 bytes and the
    // first chunk's length and type 4 each, which puts the width at byte 16 and the height at 20;
    // the check above makes sure that all 24 bytes are there.
    const auto be32 = [&png](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), 800);  // the PNG header's width and height
    EXPECT_EQ(be32(20), 600);
}

// The show advances by a fixed 0.02 s a frame, while the scale answers to how long frames really
// take. Starting at 105.5 s leaves about 75 frames of sky in which it can fall before the credits
// begin at 107 s.
TEST(BatchModes, WithATargetFrameRateTheScaleFallsUnderALoadAndRisesWhenItLifts)
{
    REQUIRE_STAGED_CONTENT();
    testsupport::ScratchDir dir;
    const std::string csv = dir.file("frames.csv");
    // One thread at 1600 x 1200: the sky's frames take several times the 16.7 ms of 60 fps;
    // from 107 s the credits on black take a few.
    const auto r = testsupport::runProgram(FOGDEMO_PROGRAM,
                                           {"--benchmark", "--target-fps", "60", "--size", "1600x1200", "--start",
                                            "105.5", "--fixed-step", "0.02", "--no-sound", "--offscreen",
                                            "--results-file", csv},
                                           {"XDG_CONFIG_HOME=" + dir.path(), "LP_NUM_THREADS=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::lineAfter(r.out, "Size:"), "         1600x1200");
    EXPECT_NE(testsupport::lineAfter(r.out, "Target:").find("60 fps"), std::string::npos) << r.out;
    double mean = 0, lowest = 0, p5 = 0;
    long frames = 0;
    // The starred conversions read the four frame time columns without storing or counting them,
    // so the result is 4: the frame count, then the mean, lowest and 5th percentile of the scale.
    ASSERT_EQ(std::sscanf(testsupport::lineAfter(r.out, "sky ").c_str(), "%ld %*f %*f %*f %*f %lf %lf %lf", &frames,
                          &mean, &lowest, &p5),
              4)
        << r.out;
    // The scale may not go below 0.5, and a mean under 1 shows that it was really lowered during
    // the sky.
    EXPECT_TRUE(0.5 <= lowest && lowest <= p5 && p5 <= mean && mean < 1) << r.out;

    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    // The row format in the loop depends on this order of columns, with the scale last.
    ASSERT_EQ(line, "frame,time,phase,ms,warmup,scale");
    // fallen starts at full scale, so a file without rows before 107 s leaves it at 1 and fails
    // the check for the fall.
    float first = 0, fallen = 1, last = 0;
    for (int k = 0; std::getline(in, line); ++k) {
        float time = 0, scale = 0;
        // Only the time and the scale are stored; frame, phase, milliseconds and warm-up are read
        // past, so a complete row gives 2.
        ASSERT_EQ(std::sscanf(line.c_str(), "%*d,%f,%*[a-z],%*f,%*d,%f", &time, &scale), 2) << line;
        if (k == 0)
            first = scale;
        if (time < 107)
            fallen = std::min(fallen, scale);
        last = scale;
    }
    EXPECT_EQ(first, 1.0f);
    EXPECT_LE(fallen, 0.6f) << "the scale did not fall in the sky";
    // The rise is measured from the lowest scale reached: after a fall to 0.5 the last frame must
    // be back at 0.8 or more.
    EXPECT_GE(last, fallen + 0.3f) << "the scale did not rise again in the credits";
}
