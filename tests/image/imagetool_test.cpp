// imagetool, run as a program: info output, conversions with their options, and the exit
// codes and messages for unreadable files, unwritable files and usage errors.
#include <sys/wait.h>

#include "testing/dds_file.h"
#include "tests/image/image_test_util.h"
#include "tests/support/test_support.h"

using namespace imagetest;
using testsupport::ScratchDir;

namespace {
// Each test builds its input pictures in a scratch folder of its own, runs the tool there through
// the shell and judges it by exit status, both output streams and the files left behind. Inputs
// have to be written before the run, and results are mostly read back with ImageData, so the
// picture is checked as well as the message. Every run reuses the same two capture files, which is
// why a ToolRun keeps their text in strings.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// shellPrefix runs first in the same shell (limits, traps).
ToolRun imagetool(const ScratchDir& dir, const std::string& arguments, const std::string& shellPrefix = "")
{
    // The arguments go to the shell as they stand, so callers put single quotes round each path,
    // and a prefix has to end with its own separator, such as "; ".
    const std::string command = shellPrefix + "'" + IMAGETOOL_PATH + "' " + arguments + " >'" + dir.file("out.txt") +
                                "' 2>'" + dir.file("err.txt") + "'";
    ToolRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which no test expects, so a shell ended by a signal cannot pass for one of the tool's own
    // codes.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = testsupport::readText(dir.file("out.txt"));
    r.err = testsupport::readText(dir.file("err.txt"));
    return r;
}

void writePicture(const std::string& path, int w, int h, int format)
{
    ImageData image;
    setPatternImage(image, w, h, format, 21);
    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed
    // write the test is marked failed, but the caller goes on.
    ASSERT_TRUE(image.writeImageFile(path.c_str(), true, 90)) << path;
}
}  // namespace

TEST(ImageTool, InfoDescribesTheFile)
{
    ScratchDir dir;
    writePicture(dir.file("a.tga"), 5, 3, PIXEL_RGBA8);
    const ToolRun r = imagetool(dir, "info '" + dir.file("a.tga") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("type: TGA"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("size: 5 x 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pixel format: PIXEL_RGBA8"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("levels: 1"), std::string::npos) << r.out;
    // A plain success has to be silent on standard error, so even a harmless note would fail here.
    EXPECT_TRUE(r.err.empty());
}

TEST(ImageTool, ConvertsWithMipsGreyAndNormalMaps)
{
    ScratchDir dir;
    writePicture(dir.file("in.png"), 6, 3, PIXEL_RGB8);

    // --mips rounds to powers of two and stores the chain in a DDS file.
    ToolRun r = imagetool(dir, "convert '" + dir.file("in.png") + "' '" + dir.file("out.dds") + "' --mips");
    ASSERT_EQ(r.status, 0) << r.err;
    ImageData dds;
    ASSERT_TRUE(dds.readDDS(dir.file("out.dds").c_str(), true, true));
    // Neither side of the 6 x 3 input is a power of two: 6 becomes 8 and 3 becomes 4. The chain is
    // then 8x4, 4x2, 2x1 and 1x1, hence four levels.
    EXPECT_EQ(dds.width, 8);
    EXPECT_EQ(dds.height, 4);
    EXPECT_EQ(dds.levelCount, 4);
    r = imagetool(dir, "info '" + dir.file("out.dds") + "'");
    EXPECT_NE(r.out.find("levels: 4"), std::string::npos) << r.out;

    // Here the option stands before the paths, while --mips came after them; both positions have
    // to work.
    r = imagetool(dir, "convert --grey '" + dir.file("in.png") + "' '" + dir.file("grey.png") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ImageData grey, source;
    ASSERT_TRUE(grey.readImageFile(dir.file("grey.png").c_str(), true, 0));
    ASSERT_TRUE(source.readImageFile(dir.file("in.png").c_str(), true, 0));
    // The expected grey comes from the library's own conversion, so this checks that the option is
    // applied and survives the PNG, not the grey formula itself. PNG is lossless, which allows an
    // exact comparison.
    ASSERT_TRUE(source.convertToGrey(true, true));
    EXPECT_EQ(levelBytes(grey, 0), levelBytes(source, 0));

    // A flat height map gives the upward normal everywhere.
    ImageData flat;
    setImage(flat, 4, 4, PIXEL_I8, Bytes(16, 100));
    ASSERT_TRUE(flat.writeImageFile(dir.file("flat.bmp").c_str(), true, 75));
    r = imagetool(dir, "convert '" + dir.file("flat.bmp") + "' '" + dir.file("normal.tga") + "' --normal-map");
    ASSERT_EQ(r.status, 0) << r.err;
    ImageData normal;
    ASSERT_TRUE(normal.readImageFile(dir.file("normal.tga").c_str(), true, 0));
    // A normal of (0, 0, 1) fits (n + 1) * 127 per channel: 127, 127, 254. Only the first pixel is
    // compared.
    EXPECT_EQ(Bytes(normal.pixels, normal.pixels + 3), (Bytes{127, 127, 254}));

    // Quality changes the JPEG; block formats convert after --decompress.
    r = imagetool(dir, "convert '" + dir.file("in.png") + "' '" + dir.file("low.jpg") + "' --quality 5");
    ASSERT_EQ(r.status, 0) << r.err;
    r = imagetool(dir, "convert '" + dir.file("in.png") + "' '" + dir.file("high.jpg") + "' --quality 100");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(testsupport::readFile(dir.file("low.jpg")).size(), testsupport::readFile(dir.file("high.jpg")).size());
}

TEST(ImageTool, ConvertTurnsPixelsTheOutputCannotHoldIntoOnesItCanWithANote)
{
    ScratchDir dir;
    // One DXT1 block, red over blue, every pixel index 0: red.
    Bytes block = fixtures::ddsHeader(4, 4, 0, "DXT1", 0);
    // The colours are little-endian 5-6-5 words: 0xF800 is red, 0x001F blue. The first being the
    // larger selects DXT1's four-colour mode without transparency, and the four zero bytes give
    // all 16 pixels index 0, the first colour.
    for (uint8_t b : {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0})
        block.push_back(b);
    ASSERT_TRUE(testsupport::writeFile(dir.file("block.dds"), block));
    // Three RGB565 pixels: red, green, blue at full strength.
    Bytes packed = fixtures::ddsHeader(3, 1, 0, nullptr, 16, true);
    // The words are 0xF800, 0x07E0 and 0x001F. Each has one field full and the others zero, so
    // widening to 8 bits gives exactly 255 or 0.
    for (uint8_t b : {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00})
        packed.push_back(b);
    ASSERT_TRUE(testsupport::writeFile(dir.file("packed.dds"), packed));
    ImageData grey;
    setImage(grey, 2, 1, PIXEL_I8, Bytes{10, 200});
    ASSERT_TRUE(grey.writeImageFile(dir.file("grey.png").c_str(), true, 75));
    writePicture(dir.file("rgba.png"), 2, 2, PIXEL_RGBA8);

    struct Case {
        const char* in;
        const char* out;
        const char* note;  // how the note on standard error goes on after "imagetool: converted the "
        int format;        // of the written file, as read back
        // Left empty, the pixel comparison is skipped, as for the JPEG case, where lossy coding
        // rules out exact values.
        Bytes firstPixels;
    } cases[] = {
        {"block.dds", "out.png", "PIXEL_DXT1 pixels of", PIXEL_RGB8, {255, 0, 0}},
        {"block.dds", "again.dds", "PIXEL_DXT1 pixels of", PIXEL_RGB8, {255, 0, 0}},
        {"packed.dds", "packed.png", "PIXEL_RGB565 pixels of", PIXEL_RGB8, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"packed.dds", "packed2.dds", "PIXEL_RGB565 pixels of", PIXEL_RGB8, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"grey.png", "grey.dds", "PIXEL_I8 pixels of", PIXEL_RGB8, {10, 10, 10, 200, 200, 200}},
        {"rgba.png", "flat.jpg", "PIXEL_RGBA8 pixels of", PIXEL_RGB8, {}},
    };
    for (const Case& c : cases) {
        const ToolRun r = imagetool(dir, std::string("convert '") + dir.file(c.in) + "' '" + dir.file(c.out) + "'");
        ASSERT_EQ(r.status, 0) << c.in << " to " << c.out << ": " << r.err;
        // One newline means one note per conversion, however many pixels changed.
        EXPECT_EQ(testsupport::occurrences(r.err, "\n"), 1) << r.err;
        // The prefix is 25 characters long, and comparing from position 0 also proves that nothing
        // is printed before it.
        EXPECT_EQ(r.err.compare(0, 25, "imagetool: converted the "), 0) << r.err;
        EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot hold"), std::string::npos) << r.err;  // and why
        ImageData written;
        ASSERT_TRUE(written.readImageFile(dir.file(c.out).c_str(), true, 0)) << c.out;
        EXPECT_EQ(written.format, c.format) << c.out;
        if (!c.firstPixels.empty()) {
            EXPECT_EQ(Bytes(written.pixels, written.pixels + c.firstPixels.size()), c.firstPixels) << c.out;
        }
    }
    EXPECT_NE(imagetool(dir, "convert '" + dir.file("rgba.png") + "' '" + dir.file("x.jpg") + "'")
                  .err.find("(the alpha channel left out)"),
              std::string::npos);

    // What a writer holds goes through untouched and silent; --decompress asks for it itself.
    ToolRun r = imagetool(dir, "convert '" + dir.file("block.dds") + "' '" + dir.file("quiet.png") + "' --decompress");
    ASSERT_EQ(r.status, 0) << r.err;
    // The same block file written as PNG without the option gave a note in the table above; asking
    // for the conversion makes it silent.
    EXPECT_EQ(r.err, "");
    // --grey works on 8-bit colour: compressed pixels are widened first, with the note.
    r = imagetool(dir, "convert --grey '" + dir.file("block.dds") + "' '" + dir.file("grey2.png") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("--grey works on 8-bit pixels"), std::string::npos) << r.err;
    ImageData grey2;
    ASSERT_TRUE(grey2.readImageFile(dir.file("grey2.png").c_str(), true, 0));
    EXPECT_EQ(grey2.format, PIXEL_I8);
}

TEST(ImageTool, FilesItCannotReadOrWriteExitWithOne)
{
    ScratchDir dir;
    writePicture(dir.file("rgba.png"), 2, 2, PIXEL_RGBA8);
    // The file has the BMP signature but no usable header behind it, so the refusal has to come
    // from its contents.
    ASSERT_TRUE(testsupport::writeFile(dir.file("broken.bmp"), std::string("BM not really")));
    const std::string in = "'" + dir.file("rgba.png") + "' ";
    struct Case {
        std::string arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {"info '" + dir.file("missing.png") + "'", "missing.png"},
        {"info '" + dir.file("broken.bmp") + "'", "not a valid"},
        {"info '" + dir.file("picture.gif") + "'", "picture.gif"},
        {"convert " + in + "'" + dir.file("out.webp") + "'", "out.webp"},
        {"convert " + in + "'" + dir.file("no/such/folder.png") + "'", "folder.png"},
        {"convert '" + dir.file("missing.tga") + "' '" + dir.file("out.png") + "'", "missing.tga"},
    };
    for (const Case& c : cases) {
        const ToolRun r = imagetool(dir, c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_EQ(testsupport::occurrences(r.err, "\n"), 1) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    // A refused output type must not leave an empty or partial file behind.
    EXPECT_FALSE(testsupport::fileExists(dir.file("out.webp")));
}

// On a full disk (a file-size limit of 64 KB, the signal it raises ignored) a conversion
// fails with one message and loses nothing: neither the input converted onto itself nor an
// older output of the same name.
TEST(ImageTool, AFullDiskLosesNeitherTheInputNorTheOldOutput)
{
    ScratchDir dir;
    // The pixels alone take 300 * 200 * 3 = 180,000 bytes, well over the limit. The picture also
    // has to stay over it when run-length encoded as PCX, or the second conversion would succeed.
    writePicture(dir.file("victim.bmp"), 300, 200, PIXEL_RGB8);
    writePicture(dir.file("old.pcx"), 8, 8, PIXEL_RGB8);
    const std::vector<uint8_t> victim = testsupport::readFile(dir.file("victim.bmp"));
    const std::vector<uint8_t> old = testsupport::readFile(dir.file("old.pcx"));
    // In POSIX sh, ulimit -f counts 512-byte units: 128 * 512 = 65,536. An ignored signal stays
    // ignored in the program the shell starts, so an oversized write fails with EFBIG instead of
    // killing the tool.
    const std::string fullDisk = "ulimit -f 128; trap '' XFSZ; ";
    const std::string in = "'" + dir.file("victim.bmp") + "' ";
    for (const std::string& out : {dir.file("victim.bmp"), dir.file("old.pcx")}) {
        const ToolRun r = imagetool(dir, "convert " + in + "'" + out + "'", fullDisk);
        EXPECT_EQ(r.status, 1) << out;
        EXPECT_EQ(testsupport::occurrences(r.err, "\n"), 1) << r.err;
        EXPECT_NE(r.err.find(std::strerror(EFBIG)), std::string::npos) << r.err;
        EXPECT_EQ(testsupport::readFile(dir.file("victim.bmp")), victim) << out;
        EXPECT_EQ(testsupport::readFile(dir.file("old.pcx")), old) << out;
        // The exact listing also catches temporary files left by the failed write; err.txt and
        // out.txt are the helper's own captures.
        EXPECT_EQ(testsupport::folderEntries(dir.path()),
                  (std::vector<std::string>{"err.txt", "old.pcx", "out.txt", "victim.bmp"}));
    }
}

TEST(ImageTool, UsageErrorsExitWithTwo)
{
    ScratchDir dir;
    // None of the named files exists, so the command line has to be rejected before a file is
    // opened, or the status would be 1. The values 0 and 101 lie just outside the accepted quality
    // range.
    const char* cases[] = {
        "",
        "frobnicate a.png",
        "info",
        "info a.png b.png",
        "convert a.png",
        "convert a.png b.png c.png",
        "convert a.png b.png --sharpen",
        "convert a.png b.jpg --quality",
        "convert a.png b.jpg --quality 0",
        "convert a.png b.jpg --quality 101",
        "convert a.png b.jpg --quality high",
    };
    for (const char* arguments : cases) {
        const ToolRun r = imagetool(dir, arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage: imagetool"), std::string::npos) << arguments << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << arguments;
    }
    // Help that was asked for is a success and goes to standard output, whereas after an error the
    // same usage text goes to standard error.
    const ToolRun help = imagetool(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: imagetool"), std::string::npos);
}
