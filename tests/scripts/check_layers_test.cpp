// scripts/check-layers: the repository as it stands keeps its layers, and small trees made
// here with one wrong include each fail, naming the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/support/process_run.h"
#include "tests/support/test_support.h"

using testsupport::RunResult;
using testsupport::ScratchDir;

namespace {

// The script is judged from outside, as a separate program: the root of a tree goes in as its only
// argument, and the tests look at the exit status and standard output. FOGDEMO_SOURCE_DIR both
// locates the script and is the repository the first test checks.
const std::string SCRIPT = std::string(FOGDEMO_SOURCE_DIR) + "/scripts/check-layers";

RunResult checkLayers(const std::string& root) { return testsupport::runProgram(SCRIPT, {root}); }

// A tree of a few sources that keep their layers, plus one file of the case's own.
void writeTree(const ScratchDir& dir, const std::string& path, const std::string& text)
{
    // A failed assertion leaves only this helper, and the calling test goes on with a partial
    // tree. The directory must be fresh, because mkdir fails on a folder that exists.
    for (const char* folder : {"platform", "framework", "image", "opengl", "app", "sound"})
        ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::writeFile(dir.file("platform/window.h"), "#include <SDL.h>\n"));
    ASSERT_TRUE(testsupport::writeFile(dir.file("framework/text.h"), "#include \"platform/window.h\"\n"));
    // This direction, opengl/ to image/, must pass; the reverse is reported below as an include
    // within the same layer.
    ASSERT_TRUE(testsupport::writeFile(dir.file("opengl/upload.cpp"),
                                       "#include \"image/image.h\"\n#include \"framework/text.h\"\n"));
    // An OpenAL header is accepted in a source of sound/, while the case with sound/output.h shows
    // it refused in a header.
    ASSERT_TRUE(testsupport::writeFile(dir.file("sound/output.cpp"), "#include <AL/al.h>\n"));
    ASSERT_TRUE(testsupport::writeFile(dir.file("app/app.cpp"), "#include \"opengl/device.h\"\n"));
    ASSERT_TRUE(testsupport::writeFile(dir.file(path), text));
}

}  // namespace

TEST(CheckLayers, TheRepositoryKeepsItsLayers)
{
    const RunResult run = checkLayers(FOGDEMO_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(CheckLayers, AWrongIncludeFailsWithItsPlace)
{
    const struct {
        const char* path;
        const char* text;
        const char* report;  // the line the script must print
    } cases[] = {
        {"framework/main.h", "// top\n#include \"app/app.h\"\n",
         "framework/main.h:2: framework/ includes app/, which is above it"},
        {"image/reader.cpp", "#include \"opengl/device.h\"\n",
         "image/reader.cpp:1: image/ includes opengl/, which is in the same layer"},
        {"platform/clock.cpp", "  #  include \"framework/text.h\"\n",
         "platform/clock.cpp:1: platform/ includes framework/, which is above it"},
        {"app/ui.cpp", "#include <imgui.h>\n", "app/ui.cpp:1: SDL and ImGui headers belong in platform/"},
        {"sound/output.h", "#include <AL/alc.h>\n", "sound/output.h:1: OpenAL headers belong in sound/'s sources"},
        {"opengl/fixture.cpp", "#include \"tests/support/x.h\"\n",
         "opengl/fixture.cpp:1: includes tests/: the system never includes its tests"},
    };
    for (const auto& c : cases) {
        // Each case needs its own directory: the folders must not exist yet, and the wrong file of
        // an earlier case would add its line to the report.
        ScratchDir dir;
        writeTree(dir, c.path, c.text);
        const RunResult run = checkLayers(dir.path());
        EXPECT_EQ(run.status, 1) << c.path;
        // The whole output is compared, so the files common to all trees must not cause a line of
        // their own.
        EXPECT_EQ(run.out, std::string(c.report) + "\n") << c.path;
    }
}

TEST(CheckLayers, ATreeThatKeepsItsLayersPasses)
{
    ScratchDir dir;
    // Three includes that must raise no complaint: one of the file's own folder, one of a folder
    // this tree does not have, and a system header.
    writeTree(dir, "app/menu.cpp", "#include \"app/app.h\"\n#include \"console/window.h\"\n#include <cstdio>\n");
    const RunResult run = checkLayers(dir.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}
