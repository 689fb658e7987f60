// The device's tables on the recording table: free-record reuse, the walk over used
// textures, file loading and its failures, cube-map faces from their files, programs,
// render-target records and the order of a full release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "opengl/opengl_render_device.h"
#include "opengl/render_target.h"
#include "testing/tga_file.h"
#include "tests/opengl/recording_gl.h"
#include "tests/support/test_support.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

// The image is made with new and passed to createTexture, and the tests never delete it
// afterwards. Its 12 bytes are zeroed by the trailing parentheses.
ImageData* smallImage()
{
    ImageData* image = new ImageData;
    image->setPixels(new uint8_t[2 * 2 * 3](), 2, 2, PIXEL_RGB8, true, false);
    return image;
}

// A 4 × 4 PNG file of one colour.
void writeColourFile(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* pixels = new uint8_t[4 * 4 * 3];
    for (int i = 0; i < 16; ++i) {
        pixels[i * 3] = r;
        pixels[i * 3 + 1] = g;
        pixels[i * 3 + 2] = b;
    }
    ImageData image;
    image.setPixels(pixels, 4, 4, PIXEL_RGB8, true, false);
    // A failed ASSERT_TRUE marks the test as failed but leaves only this helper, so the calling
    // test carries on without the file.
    ASSERT_TRUE(image.writeImageFile(path.c_str(), true, 75)) << path;
}

bool contains(const Calls& calls, const std::string& c)
{
    return std::find(calls.begin(), calls.end(), c) != calls.end();
}

// A call that is absent gives calls.size(), which is larger than any real position. In a chain of
// "less than" checks the last position must therefore be compared with the size as well, or a
// missing call would pass as a late one.
size_t positionOf(const Calls& calls, const std::string& c)
{
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), c) - calls.begin());
}

class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits and extensions are set before the device is constructed. Two texture units
        // are what the later expectations count on, for example two unbinds per target on release.
        recording::reset();
        recording::log().maxTextureUnits = 2;
        recording::useExtensions(
            "GL_ARB_multitexture GL_ARB_texture_cube_map GL_EXT_texture3D "
            "GL_ARB_fragment_program GL_ARB_vertex_program");
        device.reset(new OpenGLRenderDevice(nullptr, recording::table()));
        // This drops the calls made during construction, so each test sees just its own.
        recording::take();
    }
    // Some tests have already called releaseAll themselves, so it must also work on tables that
    // are empty by then.
    void TearDown() override { device->releaseAll(); }

    std::unique_ptr<OpenGLRenderDevice> device;
};

TEST_F(Tables, DeletedRecordsAreReusedAndSkippedByTheWalk)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(device->createTexture(smallImage(), 0), i);
    device->deleteTexture(2);
    device->deleteTexture(2);  // twice: nothing more happens
    // An index past the end of the table is ignored in the same way as a record already deleted.
    device->deleteTexture(17);
    std::vector<int> walked;
    // The walk starts from -1 and ends with -1; in between, each index gives the next used one, so
    // 1 leads straight to 3.
    for (int i = device->nextTexture(-1); i != -1; i = device->nextTexture(i))
        walked.push_back(i);
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(device->texture(2), nullptr);
    // The freed record 2 is filled first. With no gap left, the next texture is appended as 4, and
    // the count of 5 is the length of the table.
    EXPECT_EQ(device->createTexture(smallImage(), 0), 2);
    EXPECT_EQ(device->createTexture(smallImage(), 0), 4);
    EXPECT_EQ(device->textures.count, 5);
}

TEST_F(Tables, FailedCreationsGiveMinusOneAndMakeNoObject)
{
    testsupport::ScratchDir dir;
    EXPECT_EQ(device->createTexture(nullptr, 0), -1);
    EXPECT_EQ(device->loadTexture(dir.file("missing.png").c_str(), 0), -1);
    ASSERT_TRUE(testsupport::writeFile(dir.file("broken.png"), std::string("not a picture")));
    EXPECT_EQ(device->loadTexture(dir.file("broken.png").c_str(), 0), -1);
    EXPECT_EQ(device->createTexture3D(nullptr, 0), -1);
    // Each of these failures is found before GL is touched, so there is no texture name to give
    // back and no record to free.
    EXPECT_TRUE(recording::take().empty());
    EXPECT_EQ(device->textures.count, 0);
}

// A texture file is measured by its header before it is decoded: a picture larger than the
// driver takes, or one whose mip chain would pass the memory budget (a 2 MB run-length file
// can claim 8192 x 8192 pixels, 256 MB with the chain), gives −1 and the reason for its file.
TEST_F(Tables, TexturesPastTheDriverOrTheMemoryBudgetAreRefusedWithAMessage)
{
    testsupport::ScratchDir dir;
    const auto writePng = [&](const std::string& name, int w, int h) {
        ImageData image;
        // The cast comes first so that the whole product is computed as size_t rather than int.
        image.setPixels(new uint8_t[static_cast<size_t>(w) * h * 3](), w, h, PIXEL_RGB8, true, false);
        ASSERT_TRUE(image.writeImageFile(dir.file(name).c_str(), true, 75));
    };
    writePng("fits.png", 32, 16);
    writePng("wide.png", 64, 4);
    writePng("rounds-up.png", 48, 8);  // loaded as 64 x 8
    // 8192 x 8192 black pixels of 24 bits in run-length packets of 128.
    fixtures::TgaHeader header;
    header.type = 10;
    header.width = header.height = 8192;
    std::vector<uint8_t> packets;
    // A packet is one head byte and one colour of three bytes. The head's high bit marks a run and
    // its low seven bits hold the length less one, so 0xFF means 128 pixels. That makes 524,288
    // packets of 4 bytes, or 2 MB.
    for (int i = 0; i < 8192 * 8192 / 128; ++i)
        packets.insert(packets.end(), {0xFF, 0, 0, 0});
    ASSERT_TRUE(testsupport::writeFile(dir.file("huge.tga"), fixtures::tgaFile(header, packets)));

    // A second device on the same recording lets the test change maxTextureSize freely. TearDown
    // does not know about it, so it is released at the end of the test.
    OpenGLRenderDevice small(nullptr, recording::table());
    EXPECT_EQ(small.maxTextureSize, 16384);  // as the driver says
    const struct {
        const char* file;
        int maxSide;
        const char* says;  // null: it loads
    } cases[] = {
        {"fits.png", 32, nullptr},
        {"wide.png", 32, "64 x 4 pixels, more than the 32 x 32 the graphics driver takes"},
        {"rounds-up.png", 32, "64 x 8 pixels, more than the 32 x 32"},
        {"huge.tga", 16384, "8192 x 8192 pixels would take 256 MB with their mipmaps, more than the 128 MB"},
    };
    // The size limit is tested on the dimensions after rounding up to a power of two, which is why
    // 48 x 8 is reported as 64 x 8. The huge file is within 16384 and fails on memory instead:
    // 8192 x 8192 x 3 bytes is 192 MB, and the smaller levels add a third, giving 256 MB.
    for (const auto& c : cases) {
        small.maxTextureSize = c.maxSide;
        const int index = small.loadTexture(dir.file(c.file).c_str(), 0);
        // The index must be valid exactly when no message is expected, so one check covers both
        // outcomes.
        EXPECT_EQ(index >= 0, c.says == nullptr) << c.file;
        if (!c.says)
            continue;
        EXPECT_EQ(small.loadFailureFile(), dir.file(c.file));
        EXPECT_NE(std::string(small.loadFailureReason()).find(c.says), std::string::npos) << small.loadFailureReason();
    }
    // A cube map with one face too large is not made either; a picture made in memory is
    // held to the driver's size, with a line of its own.
    small.maxTextureSize = 32;
    const std::string fits = dir.file("fits.png"), wide = dir.file("wide.png");
    EXPECT_EQ(small.loadCubeMap(fits.c_str(), fits.c_str(), wide.c_str(), fits.c_str(), fits.c_str(), fits.c_str()),
              -1);
    // The failure names the face that was too large, here the third parameter, and not the first
    // file of the set.
    EXPECT_EQ(small.loadFailureFile(), wide);
    ImageData* big = new ImageData;
    big->setPixels(new uint8_t[64 * 2 * 3](), 64, 2, PIXEL_RGB8, true, false);
    // A picture made in memory has no file to attach a reason to, so its message goes to the error
    // stream, and the capture has to begin before the call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(small.createTexture(big, 0), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "fogdemo: a texture of 64 x 2 pixels, more than the 32 x 32 the graphics driver takes\n");
    small.releaseAll();
}

TEST_F(Tables, CubeMapFacesComeFromTheirFilesInGLOrder)
{
    testsupport::ScratchDir dir;
    // The parameters go −X, +X, −Y, +Y, −Z, +Z; GL's faces +X, −X, +Y, −Y, +Z, −Z.
    const char* names[6] = {"nx.png", "px.png", "ny.png", "py.png", "nz.png", "pz.png"};
    // Each file gets its own red value at the same index as its name, so the first byte of an
    // upload tells which file it came from.
    const uint8_t reds[6] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i)
        writeColourFile(dir.file(names[i]), reds[i], 0, 0);
    const int index = device->loadCubeMap(dir.file("nx.png").c_str(), dir.file("px.png").c_str(),
                                          dir.file("ny.png").c_str(), dir.file("py.png").c_str(),
                                          dir.file("nz.png").c_str(), dir.file("pz.png").c_str());
    ASSERT_EQ(index, 0);
    const Calls calls = recording::take();
    EXPECT_TRUE(contains(calls, call("glTexParameteri", GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)));
    EXPECT_TRUE(contains(calls, call("glTexParameteri", GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)));
    EXPECT_TRUE(contains(
        calls, call("glTexParameteri", GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR)));
    // The loader builds each face's chain: 4×4, 2×2, 1×1.
    const uint8_t expectedRed[6] = {20, 10, 40, 30, 60, 50};
    // Six faces with three levels each make 18 uploads, stored face after face, so the full-size
    // level of a face is at face * 3. Within each pair the order is swapped: face 0 is +X and must
    // show 20, the red of px.png, the second parameter.
    ASSERT_EQ(recording::log().uploads.size(), 18u);
    for (int face = 0; face < 6; ++face) {
        const int level0 = face * 3;
        // &face serves only as a pointer that is not null, meaning that pixels were supplied.
        // Which pixels they were is checked through the stored uploads.
        EXPECT_TRUE(contains(calls, call("glTexImage2D", GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGB8, 4, 4, 0,
                                         GL_RGB, GL_UNSIGNED_BYTE, &face)));
        EXPECT_EQ(static_cast<const uint8_t*>(recording::log().uploads[level0])[0], expectedRed[face]) << face;
    }
}

TEST_F(Tables, ACubeMapWithAMissingFaceIsNotMade)
{
    testsupport::ScratchDir dir;
    for (const char* name : {"nx.png", "px.png", "py.png", "nz.png", "pz.png"})
        writeColourFile(dir.file(name), 1, 2, 3);
    // −Y (the third face in GL order) is missing; the faces read before it are freed
    // (leak checkers see it in sanitizer builds).
    EXPECT_EQ(device->loadCubeMap(dir.file("nx.png").c_str(), dir.file("px.png").c_str(), dir.file("ny.png").c_str(),
                                  dir.file("py.png").c_str(), dir.file("nz.png").c_str(), dir.file("pz.png").c_str()),
              -1);
    // Nothing reaches GL because all the faces have to be read before a texture name is generated.
    EXPECT_TRUE(recording::take().empty());
    EXPECT_EQ(device->loadCubeMap(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST_F(Tables, ProgramsAreAddedBoundAndReleased)
{
    const char text[] = "!!ARBfp1.0\nEND\n";
    // The length leaves out the terminating zero: 15 characters here, the same number that is
    // passed by hand for the vertex program below.
    const int length = static_cast<int>(sizeof text - 1);
    const int fragment = device->addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text, length);
    ASSERT_EQ(fragment, 0);
    // The program must be bound before its text is loaded, because glProgramStringARB acts on the
    // bound program. The error position is asked for last and decides whether the program is kept.
    EXPECT_EQ(recording::take(),
              (Calls{call("glGenProgramsARB", 1), call("glBindProgramARB", GL_FRAGMENT_PROGRAM_ARB, 1),
                     call("glProgramStringARB", GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, length, text),
                     call("glGetIntegerv", GL_PROGRAM_ERROR_POSITION_ARB)}));
    EXPECT_EQ(std::string(device->fragmentShaders[fragment].text), text);

    // For register combiners the caller supplies a finished display list, 77, instead of text. No
    // program name is generated for it, so the vertex program that follows gets name 2.
    const int combiners = device->addFragmentShader(GL_REGISTER_COMBINERS_NV, nullptr, 0, 77);
    ASSERT_EQ(combiners, 1);
    // Vertex programs have a table of their own, so this index starts at 0 again although two
    // fragment shaders exist.
    const int vertex = device->addVertexProgram("!!ARBvp1.0\nEND\n", 15);
    ASSERT_EQ(vertex, 0);
    recording::take();

    // Setting the pending fields only records the choice; applyState makes the GL calls.
    device->pendingFragmentShader = combiners;
    device->pendingVertexProgram = vertex;
    device->applyState();
    const Calls applied = recording::take();
    EXPECT_TRUE(contains(applied, call("glEnable", GL_REGISTER_COMBINERS_NV)));
    EXPECT_TRUE(contains(applied, call("glCallList", 77)));
    EXPECT_TRUE(contains(applied, call("glBindProgramARB", GL_VERTEX_PROGRAM_ARB, 2)));

    device->releaseAll();
    const Calls released = recording::take();
    const size_t list = positionOf(released, call("glDeleteLists", 77, 1));
    const size_t program = positionOf(released, call("glDeleteProgramsARB", 1, 1));
    const size_t vertexProgram = positionOf(released, call("glDeleteProgramsARB", 1, 2));
    // vertexProgram is expected last, so finding it within the list, together with the comparisons
    // below, proves that the other calls were made too.
    ASSERT_LT(vertexProgram, released.size());
    EXPECT_LT(list, program);  // last record first
    EXPECT_LT(program, vertexProgram);
    // The combiners are still enabled from applyState, so they have to be switched off before
    // their display list is deleted.
    EXPECT_LT(positionOf(released, call("glDisable", GL_REGISTER_COMBINERS_NV)), list);
    // The ids go back to 0, so a further release finds no program to delete again.
    EXPECT_EQ(device->fragmentShaders[0].id, 0u);
    EXPECT_EQ(device->vertexPrograms[0].id, 0u);
}

TEST_F(Tables, ARemovedProgramIsUnboundDeletedAndItsIndexReused)
{
    const char text[] = "!!ARBfp1.0\nEND\n";
    const int length = static_cast<int>(sizeof text - 1);
    const int first = device->addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text, length);
    const int second = device->addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text, length);
    ASSERT_EQ(second, 1);
    // The second program is made current so that removing it also has to undo the binding.
    device->pendingFragmentShader = second;
    device->applyState();
    recording::take();

    device->removeFragmentShader(second);
    // The target is disabled first, then the program is deleted. currentFragmentShader falls back
    // to -1, so it does not go on naming an index that the next program may take.
    EXPECT_EQ(recording::take(),
              (Calls{call("glDisable", GL_FRAGMENT_PROGRAM_ARB), call("glDeleteProgramsARB", 1, 2)}));
    EXPECT_EQ(device->currentFragmentShader, -1);
    device->removeFragmentShader(second);  // gone already
    device->removeFragmentShader(-1);
    device->removeFragmentShader(7);
    EXPECT_TRUE(recording::take().empty());
    // The freed index is handed out again, while the first record keeps its index and its GL name
    // 1.
    EXPECT_EQ(device->addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text, length), second);
    EXPECT_EQ(device->fragmentShaders[first].id, 1u);
}

TEST_F(Tables, ARejectedProgramIsNotKept)
{
    // GL reports -1 as the error position of a program that loaded, so any other value, such as 3,
    // means the text was rejected.
    recording::log().programErrorPosition = 3;
    EXPECT_EQ(device->addVertexProgram("!!ARBvp1.0\nBAD\n", 15), -1);
    // The name was generated before the text could be checked, so a rejected program has to be
    // deleted again.
    EXPECT_TRUE(contains(recording::take(), call("glDeleteProgramsARB", 1, 1)));
    // Combiners need a display list other than 0, an unknown target is refused, and a fragment
    // program needs text.
    EXPECT_EQ(device->addFragmentShader(GL_REGISTER_COMBINERS_NV, nullptr, 0, 0), -1);
    EXPECT_EQ(device->addFragmentShader(0x1234, "x", 1), -1);
    EXPECT_EQ(device->addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, nullptr, 0), -1);
}

TEST_F(Tables, ReleaseEmptiesTheUnitsThenDeletesFromTheLast)
{
    for (int i = 0; i < 3; ++i)
        device->createTexture(smallImage(), 0);
    // Texture index 2 goes on unit 1. GL names in this test are the index plus one, so this
    // texture is name 3 in the checks below.
    device->pendingTexture[1] = 2;
    device->applyState();
    recording::take();
    device->releaseAll();
    const Calls calls = recording::take();
    // The expected order is: disable the target, unbind the units, then delete names 3, 2 and 1.
    // The textures are therefore no longer bound when they are deleted.
    const size_t disable = positionOf(calls, call("glDisable", GL_TEXTURE_2D));
    const size_t unbind = positionOf(calls, call("glBindTexture", GL_TEXTURE_1D, 0));
    const size_t third = positionOf(calls, call("glDeleteTextures", 1, 3));
    const size_t first = positionOf(calls, call("glDeleteTextures", 1, 1));
    ASSERT_LT(first, calls.size());
    EXPECT_LT(disable, unbind);
    EXPECT_LT(unbind, third);
    EXPECT_LT(third, positionOf(calls, call("glDeleteTextures", 1, 2)));
    EXPECT_LT(positionOf(calls, call("glDeleteTextures", 1, 2)), first);
    // Every unit gets every target unbound.
    for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D_EXT, GL_TEXTURE_CUBE_MAP_ARB})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call("glBindTexture", target, 0)), 2) << target;
    EXPECT_EQ(device->nextTexture(-1), -1);
}

TEST_F(Tables, RenderTargetsLiveInTheTextureTable)
{
    const int index = device->createRenderTarget(16, 8, RENDER_TARGET_RGBA8, false, true);
    ASSERT_EQ(index, 0);
    RenderTarget* target = device->renderTarget(index);
    ASSERT_NE(target, nullptr);
    // The target and its record in the texture table share one GL name, so the target can be bound
    // by index like any other texture.
    EXPECT_EQ(device->texture(index)->glName, target->texture);
    EXPECT_EQ(target->width, 16);
    const Calls made = recording::take();
    EXPECT_TRUE(
        contains(made, call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA8, 16, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr)));
    // The names in this test come from one running sequence: texture 1, framebuffer 2, depth
    // renderbuffer 3. The later checks rely on these numbers.
    EXPECT_TRUE(contains(made, call("glRenderbufferStorage", GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 16, 8)));
    EXPECT_EQ(made.back(), call("glBindFramebuffer", GL_FRAMEBUFFER, 0));  // the window's again

    // Drawn into, then bound: the smaller levels are rebuilt before sampling.
    device->setWindowViewport(320, 240);
    target->makeCurrent();
    target->finishDrawing();
    device->makeCurrent();
    // The target sets a viewport of its own size, so the device has to restore the window's 320 x
    // 240 when it takes over again. finishDrawing makes no GL call itself.
    EXPECT_EQ(recording::take(),
              (Calls{call("glBindFramebuffer", GL_FRAMEBUFFER, 2), call("glViewport", 0, 0, 16, 8),
                     call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glViewport", 0, 0, 320, 240)}));
    device->pendingTexture[0] = index;
    device->applyState();
    const std::string combineMode = call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    // The smaller levels are rebuilt right after the bind, because glGenerateMipmap works on the
    // texture bound to the active unit. Waiting until the texture is used means that drawing into
    // it several times costs one rebuild.
    EXPECT_EQ(recording::take(), (Calls{call("glEnable", GL_TEXTURE_2D), call("glBindTexture", GL_TEXTURE_2D, 1),
                                        call("glGenerateMipmap", GL_TEXTURE_2D), combineMode,
                                        call("glActiveTextureARB", GL_TEXTURE1_ARB), combineMode}));
    device->pendingTexture[0] = index;
    device->applyState();  // not drawn into since: nothing to rebuild
    // Two calls remain of the six made the first time.
    EXPECT_EQ(recording::take().size(), 2u);

    device->deleteTexture(index);
    const Calls deleted = recording::take();
    // Deleting the table entry takes all three objects with it, not just the texture.
    EXPECT_TRUE(contains(deleted, call("glDeleteFramebuffers", 1, 2)));
    EXPECT_TRUE(contains(deleted, call("glDeleteRenderbuffers", 1, 3)));
    EXPECT_TRUE(contains(deleted, call("glDeleteTextures", 1, 1)));
}

TEST_F(Tables, RenderTargetsThatCannotBeMade)
{
    EXPECT_EQ(device->createRenderTarget(16, 16, 10, false, false), -1);  // no such format
    EXPECT_EQ(device->createRenderTarget(0, 16, 0, false, false), -1);
    // The fourth argument asks for a cube map, whose faces GL requires to be square, so 16 x 8 is
    // refused.
    EXPECT_EQ(device->createRenderTarget(16, 8, 0, true, false), -1);  // cube faces are square
    recording::take();
    // Whether a framebuffer is complete can only be asked once its attachments exist. This failure
    // therefore comes after three objects have been made, and all of them must be deleted, with no
    // record left in the table.
    recording::log().framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
    EXPECT_EQ(device->createRenderTarget(16, 16, RENDER_TARGET_RGBA32F, true, false), -1);
    const Calls calls = recording::take();
    EXPECT_TRUE(contains(calls, call("glDeleteFramebuffers", 1, 2)));
    EXPECT_TRUE(contains(calls, call("glDeleteRenderbuffers", 1, 3)));
    EXPECT_TRUE(contains(calls, call("glDeleteTextures", 1, 1)));
    EXPECT_EQ(device->textures.count, 0);
}

TEST_F(Tables, CubeFacesAreAttachedOneAtATime)
{
    const int index = device->createRenderTarget(8, 8, RENDER_TARGET_RGBA16F, true, false);
    ASSERT_GE(index, 0);
    RenderTarget* target = device->renderTarget(index);
    recording::take();
    EXPECT_TRUE(target->setCubeFace(3));
    // The current framebuffer is asked for first and bound again at the end, so changing the face
    // does not redirect drawing that is under way elsewhere. Here the window's framebuffer, 0, was
    // current. Face 3 is counted from +X in GL's order, which makes it -Y.
    EXPECT_EQ(recording::take(),
              (Calls{call("glGetIntegerv", GL_FRAMEBUFFER_BINDING), call("glBindFramebuffer", GL_FRAMEBUFFER, 2),
                     call("glFramebufferTexture2D", GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                          GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, 1, 0),
                     call("glBindFramebuffer", GL_FRAMEBUFFER, 0)}));
    // Faces run from 0 to 5. Asking for 6 is refused and does not mark the target as lost.
    EXPECT_FALSE(target->setCubeFace(6));
    EXPECT_FALSE(target->isLost());
}

}  // namespace
