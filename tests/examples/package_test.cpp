// The development package as a user meets it: the build's framework installed into a scratch
// prefix (the development component alone), the examples configured and built there as a
// separate project with find_package(fogdemo), one example built with pkg-config, and each
// run: the hello-fog sphere where it should be, the turntable's views, the console command
// and its stored value. The installed headers include only installed headers.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "tests/support/process_run.h"
#include "tests/support/test_support.h"

using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::ScratchDir;

namespace {

// The shell words of a command's output ("-I/a -lb" → {"-I/a", "-lb"}).
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> list;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!word.empty())
                list.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return list;
}

// The prefix and the examples built against it, made by the fixture test
// examples_package_setup (tests/examples/build_examples.cmake) before these run.
struct Package {
    std::string program(const std::string& name) const { return std::string(FOGDEMO_PACKAGE_EXAMPLES) + "/" + name; }
    std::string file(const std::string& relative) const { return std::string(FOGDEMO_PACKAGE_PREFIX) + "/" + relative; }
    std::string pkgConfigPath() const { return "PKG_CONFIG_PATH=" + file("lib/pkgconfig"); }
};

Package package() { return Package(); }

class Examples : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::fileExists(package().program("hello_fog")))
            << "the examples are built by the test examples_package_setup: run these through ctest";
    }
    // A run of one's own program: its settings in a scratch folder, drawing off-screen.
    RunResult run(const std::string& program, const std::vector<std::string>& args)
    {
        return runProgram(
            program, args,
            {"XDG_CONFIG_HOME=" + home.path(), "XDG_STATE_HOME=" + home.path(), "SDL_VIDEODRIVER=offscreen"},
            home.path(), 120);
    }
    ScratchDir home;
};

// Mean red, green and blue over [x0, x1) × [y0, y1) in fractions of the picture.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean mean(const ImageData& image, double x0, double y0, double x1, double y1)
{
    const int channels = getChannelCount(image.format);
    Mean m;
    int count = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
        for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
            const uint8_t* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * channels;
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++count;
        }
    if (count > 0) {
        m.r /= count;
        m.g /= count;
        m.b /= count;
    }
    return m;
}

void collectHeaders(const std::string& folder, std::vector<std::string>& out)
{
    for (const std::string& name : testsupport::folderEntries(folder)) {
        const std::string path = folder + "/" + name;
        if (std::regex_search(name, std::regex("\\.(h|inc)$")))
            out.push_back(path);
        else if (name.find('.') == std::string::npos)
            collectHeaders(path, out);
    }
}

}  // namespace

TEST_F(Examples, EveryInstalledHeaderIncludesOnlyInstalledHeadersAndCompilesAlone)
{
    const std::string include = package().file("include/fogdemo");
    std::vector<std::string> headers;
    collectHeaders(include, headers);
    ASSERT_GT(headers.size(), 40u);
    for (const char* layer : {"platform", "framework", "image", "sound", "console", "opengl", "scene", "app", "batch"})
        EXPECT_TRUE(testsupport::fileExists(include + "/" + layer)) << layer;
    // Internal headers stay out.
    for (const char* inside : {"image/png_error.h", "platform/sdl_video.h", "app/install_layout.h",
                               "batch/timeline_export.h", "opengl/gl_queries.h"})
        EXPECT_FALSE(testsupport::fileExists(include + "/" + inside)) << inside;

    const std::regex quoted("^\\s*#\\s*include\\s*\"([^\"]+)\"");
    std::string everyHeader;
    for (const std::string& header : headers) {
        for (const std::string& line : testsupport::splitLines(testsupport::readText(header))) {
            std::smatch match;
            if (std::regex_search(line, match, quoted)) {
                EXPECT_TRUE(testsupport::fileExists(include + "/" + match[1].str()))
                    << header << " includes " << match[1] << ", which is not installed";
            }
            EXPECT_EQ(line.find("toml++"), std::string::npos) << header << ": toml++ is not passed on";
        }
        if (header.back() == 'h')
            everyHeader += "#include \"" + header.substr(include.size() + 1) + "\"\n";
    }
    // Together, with nothing but the package's own flags: each is complete in itself.
    ScratchDir work;
    testsupport::writeFile(work.file("all.cpp"), everyHeader);
    const RunResult flags = runProgram(FOGDEMO_PKG_CONFIG, {"--cflags", "fogdemo"}, {package().pkgConfigPath()});
    ASSERT_EQ(flags.status, 0) << flags.err;
    std::vector<std::string> args = {"-std=c++17", "-fsyntax-only", "-Wall",
                                     "-Wextra",    "-Werror",       work.file("all.cpp")};
    for (const std::string& w : words(flags.out))
        args.push_back(w);
    const RunResult compiled = runProgram(FOGDEMO_CXX, args, {}, "", 120);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
}

TEST_F(Examples, TheCMakePackageHasATargetPerLayer)
{
    const std::string targets = testsupport::readText(package().file("lib/cmake/fogdemo/fogdemoTargets.cmake"));
    for (const char* layer : {"platform", "framework", "image", "sound", "console", "opengl", "scene", "app", "batch"})
        EXPECT_NE(targets.find(std::string("add_library(fogdemo::") + layer + " STATIC IMPORTED)"), std::string::npos)
            << layer;
    EXPECT_EQ(targets.find(FOGDEMO_BINARY_DIR), std::string::npos) << "the package names the build tree";
}

TEST_F(Examples, HelloFogDrawsItsSphereOverTheFloorAndItsCounter)
{
    const RunResult r = run(package().program("hello_fog"), {"--offscreen", "--size", "160x120", "--fixed-step", "0.1",
                                                             "--frames", "4", "--screenshot-at", "0.2", "scene.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    ImageData scene;
    ASSERT_TRUE(scene.readImageFile(home.file("scene.png").c_str(), true, 0));
    ASSERT_EQ(scene.width, 160);
    ASSERT_EQ(scene.height, 120);
    // The sphere's middle, above the floor's horizon: red fog over the dark sky.
    const Mean sphere = mean(scene, 0.45, 0.2, 0.55, 0.3);
    EXPECT_GT(sphere.r, 60);
    EXPECT_GT(sphere.r, 3 * sphere.g + 20);
    // The sphere's edge on the floor is reddened; the floor's near corners are grey checks.
    const Mean near = mean(scene, 0, 0.85, 0.15, 1);
    EXPECT_NEAR(near.r, near.g, 8);
    EXPECT_NEAR(near.g, near.b, 8);
    EXPECT_GT(near.g, 40);
    // The sky beside the sphere stays black.
    const Mean sky = mean(scene, 0, 0, 0.1, 0.1);
    EXPECT_LT(sky.r + sky.g + sky.b, 10);

    // With the overlay the built-in font shows the counter in the top left corner: light
    // strokes over the black sky.
    const RunResult o = run(package().program("hello_fog"),
                            {"--offscreen", "--size", "320x240", "--fixed-step", "0.1", "--frames", "4",
                             "--screenshot-at", "0.2", "overlay.png", "--with-overlay"});
    ASSERT_EQ(o.status, 0) << o.err;
    ImageData overlay;
    ASSERT_TRUE(overlay.readImageFile(home.file("overlay.png").c_str(), true, 0));
    int strokes = 0;
    for (int y = 0; y < overlay.height / 10; ++y)
        for (int x = 0; x < overlay.width / 8; ++x)
            strokes += overlay.pixels[(static_cast<size_t>(y) * overlay.width + x) * getChannelCount(overlay.format)] >
                       100;
    EXPECT_GT(strokes, 10) << "no counter drawn";
}

TEST_F(Examples, HelloFogHasTheBatchModesOfItsBase)
{
    const std::string program = package().program("hello_fog");
    const RunResult exported = run(program,
                                   {"--offscreen", "--size", "64x48", "--frames", "3", "--export-frames", "frames"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // No music of its own: the export's music is silence.
    for (const char* file : {"frame_00000.png", "frame_00002.png", "music.wav"})
        EXPECT_TRUE(testsupport::fileExists(home.file(std::string("frames/") + file))) << file;
    EXPECT_FALSE(testsupport::fileExists(home.file("frames/frame_00003.png")));
    // A program with no picture checks says so instead of passing a check it has not got.
    const RunResult validated = run(program, {"--offscreen", "--validate"});
    EXPECT_EQ(validated.status, 1);
    EXPECT_NE(validated.err.find("this program has no self-check of the picture"), std::string::npos) << validated.err;
    EXPECT_EQ(run(program, {"--start", "11"}).status, 2);  // beyond its 10-second timeline
}

TEST_F(Examples, TheTurntableSavesEveryViewWithoutADisplay)
{
    ASSERT_EQ(run(package().program("turntable"), {"views"}).status, 1);  // no such folder
    ASSERT_EQ(runProgram("/bin/mkdir", {home.file("views")}).status, 0);
    const RunResult r = runProgram(package().program("turntable"), {"views", "--size", "64x48"},
                                   {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME=" + home.path()}, home.path(), 120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::occurrences(r.out, ": middle "), 8) << r.out;
    for (int view = 0; view < 8; ++view) {
        ImageData image;
        const std::string path = home.file("views/view_" + std::to_string(view) + ".png");
        ASSERT_TRUE(image.readImageFile(path.c_str(), true, 0)) << path;
        EXPECT_EQ(image.width, 64);
        // The blue box stands in the middle of the red floor from every side.
        const Mean middle = mean(image, 0.4, 0.3, 0.6, 0.5);
        EXPECT_GT(middle.b, 60) << path;
    }
}

TEST_F(Examples, TheConsoleCommandAnswersAndStoresItsValueForTheNextRun)
{
    const std::string program = package().program("console_command");
    const RunResult first = run(program,
                                {"--offscreen", "--frames", "2", "--exec", "spin; spin 90; spin ten; list; help"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Spin 45 degrees a second\nSpin 90 degrees a second\nUsage: spin [N]"), std::string::npos)
        << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex("\nSpin +90\n"))) << first.out;          // list
    EXPECT_NE(first.out.find("spin [N]        - show or set"), std::string::npos) << first.out;  // help
    // The program's own settings folder, not the demo's.
    EXPECT_NE(testsupport::readText(home.file("fogdemo-examples/settings.toml")).find("Spin = 90"), std::string::npos);
    EXPECT_FALSE(testsupport::fileExists(home.file("Quorl")));

    const RunResult second = run(program, {"--offscreen", "--frames", "2", "--exec", "spin; set Spin -30"});
    EXPECT_EQ(second.out, "Spin 90 degrees a second\nCommand OK\n");
    EXPECT_EQ(run(program, {"--offscreen", "--frames", "1", "--exec", "spin"}).out, "Spin -30 degrees a second\n");
}

TEST_F(Examples, AnExampleBuildsWithPkgConfigAlone)
{
    const RunResult flags = runProgram(FOGDEMO_PKG_CONFIG, {"--cflags", "--libs", "fogdemo"},
                                       {package().pkgConfigPath()});
    ASSERT_EQ(flags.status, 0) << flags.err;
    ScratchDir work;
    std::vector<std::string> args = {"-std=c++17", "-o", work.file("console_command"),
                                     std::string(FOGDEMO_EXAMPLES_DIR) + "/console_command.cpp"};
    for (const std::string& w : words(std::string(FOGDEMO_USER_FLAGS) + " " + flags.out))
        args.push_back(w);
    const RunResult built = runProgram(FOGDEMO_CXX, args, {}, "", 120);
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(run(work.file("console_command"), {"--offscreen", "--frames", "1", "--exec", "spin"}).out,
              "Spin 45 degrees a second\n");
}
