// The installed program: cmake --install into a scratch prefix lays out the usual tree
// (bin/fogdemo, its data and textures in share/fogdemo/, the desktop file, the icons, the
// manual page, the README); the installed program finds its data from its own path (and by
// --data) and passes its self-check; the desktop file and the manual page are clean under
// their own tools, and the manual page lists every option of --help; cpack -G DEB packs the
// same tree under /usr with the libraries as dependencies, and the framework beside it as
// fogdemo-dev. Checks whose tool is not installed are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "platform/child_process.h"
#include "tests/support/process_run.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

using testsupport::runProgram;
using testsupport::ScratchDir;

namespace {

// The options "fogdemo --help" lists: the first word of each line that starts with "  --".
std::vector<std::string> helpOptions(const std::string& help)
{
    std::vector<std::string> options;
    size_t at = 0;
    while ((at = help.find("\n  --", at)) != std::string::npos) {
        at += 3;
        const size_t end = help.find_first_of(" \n", at);
        options.push_back(help.substr(at, end - at));
    }
    return options;
}

// The options the manual page gives entries: lines ".B \-\-name" or ".BI \-\-name …",
// with the escapes taken out.
std::vector<std::string> pageOptions(const std::string& page)
{
    std::vector<std::string> options;
    for (const char* mark : {"\n.B \\-\\-", "\n.BI \\-\\-"}) {
        const std::string m = mark;
        for (size_t at = page.find(m); at != std::string::npos; at = page.find(m, at + 1)) {
            std::string option = "--";
            for (size_t i = at + m.size(); i < page.size() && page[i] != ' ' && page[i] != '\n'; ++i)
                if (page[i] != '\\')
                    option += page[i];
            options.push_back(option);
        }
    }
    std::sort(options.begin(), options.end());
    return options;
}

// One scratch prefix with the build installed into it, shared by the tests of this program.
class InstalledTree {
public:
    InstalledTree()
    {
        result = runProgram(FOGDEMO_CMAKE, {"--install", FOGDEMO_BUILD_DIR, "--prefix", prefix.path()}, {}, "", 120);
    }
    std::string file(const std::string& relative) const { return prefix.file(relative); }

    ScratchDir prefix;
    testsupport::RunResult result;
};

const InstalledTree& installed()
{
    static InstalledTree tree;
    return tree;
}

class Install : public ::testing::Test {
protected:
    ScratchDir config;  // settings of the runs
    std::vector<std::string> environment()
    {
        std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.path(), "XDG_STATE_HOME=" + config.path()};
        // Without a display the GL context comes from SDL's offscreen driver.
        if (!testsupport::haveDisplay())
            env.push_back("SDL_VIDEODRIVER=offscreen");
        return env;
    }
    void SetUp() override
    {
        REQUIRE_STAGED_CONTENT();
        ASSERT_EQ(installed().result.status, 0) << installed().result.err;
    }
};

}  // namespace

TEST_F(Install, ThePrefixHoldsTheUsualTree)
{
    for (const char* f :
         {"bin/fogdemo", "share/fogdemo/data/ZivoVeve.t3d", "share/fogdemo/data/Sky.t3d", "share/fogdemo/data/Path.pth",
          "share/fogdemo/data/Music.ogg", "share/fogdemo/Textures/font2.dds",
          "share/fogdemo/Textures/CubeMaps/Sky/sky_negy.png", "share/applications/fogdemo.desktop",
          "share/man/man6/fogdemo.6", "share/doc/fogdemo/README.md"})
        EXPECT_TRUE(testsupport::fileExists(installed().file(f))) << f;
    EXPECT_FALSE(testsupport::fileExists(installed().file("bin/ZivoVeve.t3d")));  // data stays out of bin/
    for (const char* size : {"48x48", "128x128", "256x256"}) {
        ImageData icon;
        const std::string path = installed().file(std::string("share/icons/hicolor/") + size + "/apps/fogdemo.png");
        ASSERT_TRUE(icon.readImageFile(path.c_str(), true, 0)) << path;
        EXPECT_EQ(std::to_string(icon.width) + "x" + std::to_string(icon.height), size);
    }
}

TEST_F(Install, TheInstalledProgramFindsItsDataFromItsOwnPathAndPassesItsSelfCheck)
{
    const auto r = runProgram(installed().file("bin/fogdemo"), {"--validate", "--no-sound"}, environment(),
                              config.path(), 120);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Self-check passed"), std::string::npos) << r.out;

    const auto byData = runProgram(installed().file("bin/fogdemo"),
                                   {"--data", installed().file("share/fogdemo/data"), "--no-sound", "--size", "64x48",
                                    "--frames", "2", "--exec", "time"},
                                   environment(), config.path(), 60);
    EXPECT_EQ(byData.status, 0) << byData.err;
    EXPECT_NE(byData.out.find(" s"), std::string::npos) << byData.out;
    EXPECT_EQ(byData.err.find("cannot"), std::string::npos) << byData.err;
}

TEST_F(Install, TheDesktopFileIsClean)
{
    const std::string validate = platform::findProgramOnPath("desktop-file-validate");
    if (validate.empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const auto r = runProgram(validate, {installed().file("share/applications/fogdemo.desktop")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    const std::string text = testsupport::readText(installed().file("share/applications/fogdemo.desktop"));
    EXPECT_NE(text.find("\nExec=fogdemo\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=fogdemo\n"), std::string::npos) << text;
}

TEST_F(Install, TheManualPageRendersWithoutWarningsAndListsEveryOptionOfHelp)
{
    const std::string page = installed().file("share/man/man6/fogdemo.6");
    const std::string man = platform::findProgramOnPath("man");
    if (man.empty()) {
        std::printf("man is not installed: only the options are compared\n");
    } else {
        const auto r = runProgram(man, {"--warnings", "-l", page}, {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANPAGER=cat"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("fogdemo - a real-time OpenGL demo of volumetric fog"), std::string::npos) << r.out;
    }
    // Its FILES section names the tree where it was installed.
    const std::string text = testsupport::readText(page);
    EXPECT_NE(text.find("\n.I " + installed().file("bin/fogdemo") + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n.I " + installed().file("share/fogdemo/data/") + "\n"), std::string::npos);
    EXPECT_EQ(text.find("@FOGDEMO_PREFIX@"), std::string::npos);
    // The page and --help name the same options.
    const auto help = runProgram(installed().file("bin/fogdemo"), {"--help"});
    ASSERT_EQ(help.status, 0);
    std::vector<std::string> options = helpOptions(help.out);
    std::sort(options.begin(), options.end());
    ASSERT_GT(options.size(), 10u) << help.out;
    EXPECT_EQ(pageOptions(testsupport::readText(page)), options);
}

TEST_F(Install, TheDebianPackagesHoldTheProgramsTreeUnderUsrAndTheFrameworkBesideIt)
{
    const std::string dpkgDeb = platform::findProgramOnPath("dpkg-deb");
    if (dpkgDeb.empty())
        GTEST_SKIP() << "dpkg-deb is not installed";
    ScratchDir out;
    const auto pack = runProgram(
        FOGDEMO_CPACK,
        {"-G", "DEB", "--config", std::string(FOGDEMO_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()}, {},
        FOGDEMO_BUILD_DIR, 240);
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    const std::string deb = out.file("fogdemo_1.0.0_amd64.deb");
    ASSERT_TRUE(testsupport::fileExists(deb)) << pack.out;
    const auto info = runProgram(dpkgDeb, {"-f", deb, "Package", "Depends", "Recommends"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Package: fogdemo"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Recommends: ffmpeg"), std::string::npos) << info.out;  // for --export-video
    for (const char* library : {"libsdl2-2.0-0", "libopenal1", "libvorbisfile3", "libpng16-16"})
        EXPECT_NE(info.out.find(library), std::string::npos) << library << " missing from " << info.out;
    ScratchDir root;
    ASSERT_EQ(runProgram(dpkgDeb, {"-x", deb, root.path()}).status, 0);
    for (const char* f : {"usr/bin/fogdemo", "usr/share/fogdemo/data/Music.ogg", "usr/share/fogdemo/Textures/lava.dds",
                          "usr/share/applications/fogdemo.desktop", "usr/share/man/man6/fogdemo.6",
                          "usr/share/icons/hicolor/48x48/apps/fogdemo.png"})
        EXPECT_TRUE(testsupport::fileExists(root.file(f))) << f;
    EXPECT_NE(testsupport::readText(root.file("usr/share/man/man6/fogdemo.6")).find("\n.I /usr/bin/fogdemo\n"),
              std::string::npos);
    const auto version = runProgram(root.file("usr/bin/fogdemo"), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "fogdemo 1.0.0\n");
    EXPECT_FALSE(testsupport::fileExists(root.file("usr/include")));  // the framework is a package of its own

    // Beside it, fogdemo-dev: the framework's headers, libraries and package files, with the
    // development packages that linking against them needs, and nothing of the program.
    const std::string dev = out.file("fogdemo-dev_1.0.0_amd64.deb");
    ASSERT_TRUE(testsupport::fileExists(dev)) << pack.out;
    const auto devInfo = runProgram(dpkgDeb, {"-f", dev, "Package", "Depends", "Section"});
    EXPECT_NE(devInfo.out.find("Package: fogdemo-dev"), std::string::npos) << devInfo.out;
    EXPECT_NE(devInfo.out.find("Section: libdevel"), std::string::npos) << devInfo.out;
    for (const char* package : {"libsdl2-dev", "libimgui-dev", "libgl-dev", "libpng-dev", "pkg-config"})
        EXPECT_NE(devInfo.out.find(package), std::string::npos) << package << " missing from " << devInfo.out;
    ScratchDir devRoot;
    ASSERT_EQ(runProgram(dpkgDeb, {"-x", dev, devRoot.path()}).status, 0);
    for (const char* f :
         {"usr/include/fogdemo/scene/fog_sphere.h", "usr/include/fogdemo/batch/batch_app.h",
          "usr/lib/libfogdemo_scene.a", "usr/lib/libfogdemo_platform.a", "usr/lib/cmake/fogdemo/fogdemoConfig.cmake",
          "usr/lib/cmake/fogdemo/fogdemoTargets.cmake", "usr/lib/pkgconfig/fogdemo.pc"})
        EXPECT_TRUE(testsupport::fileExists(devRoot.file(f))) << f;
    EXPECT_FALSE(testsupport::fileExists(devRoot.file("usr/bin/fogdemo")));
}
