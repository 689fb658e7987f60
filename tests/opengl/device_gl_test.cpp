// The render device on Mesa under Xvfb: a context with destination alpha, and every kind of
// texture uploaded and sampled — 2D, S3TC blocks, 5-6-5, cube-map faces from their files,
// the distance volume — plus the combiners and the default state on a real driver.
#include <cstring>
#include <string>

#include "image/image_data.h"
#include "tests/opengl/gl_fixture.h"
#include "tests/support/test_support.h"

using glfixture::near;
using glfixture::Pixel;
using glfixture::SIZE;

namespace {

// Most tests here make a small picture in memory, have the device turn it into a texture index,
// apply that index on unit 0 and draw one quad over the 32 × 32 window. The pixels read back must
// then match colours worked out by hand. State reaches GL only when applyState turns the pending
// fields into calls, so pending values are set first and drawing comes after. The fixture builds a
// new context and device for each test, so table indices start afresh. Where a test queries a
// texture directly, it first selects the unit, because GL answers for the active one.
class Device : public glfixture::RealContext {};

// Copies the caller's array to the heap, three bytes per texel with no row padding, so 2 × 2 takes
// 12 bytes. The caller must see to the returned image: the cube-map test holds it in a unique_ptr,
// while callers that pass it to createTexture do not delete it.
ImageData* rgbImage(int width, int height, const uint8_t* rgb)
{
    uint8_t* pixels = new uint8_t[width * height * 3];
    std::memcpy(pixels, rgb, static_cast<size_t>(width) * height * 3);
    ImageData* image = new ImageData;
    image->setPixels(pixels, width, height, PIXEL_RGB8, true, false);
    return image;
}

TEST_F(Device, TheContextHasEightAlphaBitsAndTheDemosExtensions)
{
    EXPECT_EQ(context.info().alphaBits, 8);
    GLint alpha = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_EQ(alpha, 8);
    EXPECT_TRUE(ext::has_GL_ARB_texture_env_combine);
    EXPECT_TRUE(ext::has_GL_EXT_texture3D);
    EXPECT_TRUE(ext::has_GL_EXT_texture_edge_clamp);
    EXPECT_TRUE(ext::has_GL_EXT_blend_subtract);
    EXPECT_TRUE(ext::has_WGL_ARB_render_texture);
    // The combiner test needs units 0 and 1, and the per-unit arrays hold no more than
    // MAX_TEXTURE_UNITS entries.
    EXPECT_GE(device->textureUnits, 2);
    EXPECT_LE(device->textureUnits, MAX_TEXTURE_UNITS);
}

TEST_F(Device, ATwoDimensionalTextureSamplesEachTexelInPlace)
{
    // Rows in memory: row 0 first; GL puts it at t = 0, the bottom of the quad.
    const uint8_t texels[] = {255, 0, 0,   0,   255, 0,   // row 0: red, green
                              0,   0, 255, 255, 255, 0};  // row 1: blue, yellow
    // Each texel covers 16 × 16 pixels: pixel 4 samples at 4.5 / 32 = 0.14, in texel 0, and pixel
    // 28 at 0.89, in texel 1. Rows are 6 bytes long, so an unpack alignment of 4 would start row 1
    // at byte 8 and spoil blue and yellow.
    const int index = device->createTexture(rgbImage(2, 2, texels), TEXTURE_NEAREST);
    ASSERT_GE(index, 0);
    useTexture(index);
    drawQuad();
    EXPECT_TRUE(near(pixelAt(4, 4), {255, 0, 0, 255})) << pixelAt(4, 4);
    EXPECT_TRUE(near(pixelAt(28, 4), {0, 255, 0, 255})) << pixelAt(28, 4);
    EXPECT_TRUE(near(pixelAt(4, 28), {0, 0, 255, 255})) << pixelAt(4, 28);
    EXPECT_TRUE(near(pixelAt(28, 28), {255, 255, 0, 255})) << pixelAt(28, 28);
}

TEST_F(Device, SThreeTCBlocksUploadCompressedOrDecompressedAsAskedAndSampleTheSame)
{
    ASSERT_TRUE(ext::has_GL_ARB_texture_compression && ext::has_GL_EXT_texture_compression_s3tc);
    // The expectation for Auto below holds only on a software rasteriser, so the test stops on any
    // other driver.
    ASSERT_TRUE(device->softwareRasterizer()) << "these tests run on llvmpipe";
    struct Case {
        TextureCompression mode;
        bool compressed;
    } cases[] = {
        {TextureCompression::On, true},
        {TextureCompression::Off, false},
        {TextureCompression::Auto, false},  // a software rasteriser fills faster from plain texels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        device->textureCompression = c.mode;
        EXPECT_EQ(device->uploadsCompressed(), c.compressed);
        // One DXT1 block: colour 0 red (5-6-5 0xF800), colour 1 blue, every index 0.
        uint8_t* block = new uint8_t[8]{0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
        ImageData* image = new ImageData;
        // A 4 × 4 DXT1 picture is exactly one block of 8 bytes. Colour 0 is numerically greater
        // than colour 1 (0xF800 over 0x001F), which selects the opaque mode, and index 0 gives
        // pure red in all 16 texels.
        image->setPixels(block, 4, 4, PIXEL_DXT1, true, false);
        const int index = device->createTexture(image, TEXTURE_NEAREST);
        ASSERT_GE(index, 0);
        useTexture(index);
        device->setActiveUnit(0);  // applyState ends on the last unit
        // Starting at -1, neither GL_TRUE nor GL_FALSE, makes a query that writes nothing fail in
        // every case.
        GLint compressed = -1, internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(compressed, c.compressed ? GL_TRUE : GL_FALSE);
        // Decompressed, a DXT1 picture keeps three channels (DXT3 and DXT5 four).
        if (!c.compressed) {
            EXPECT_EQ(internal, GL_RGB8);
        }
        drawQuad();
        const Pixel p = pixelAt(16, 16);
        EXPECT_GE(p[0], 240) << p;
        EXPECT_LE(p[1], 8) << p;
        EXPECT_LE(p[2], 8) << p;
        device->deleteTexture(index);
    }
}

TEST_F(Device, FiveSixFiveImagesSampleAsTheirColours)
{
    // Little-endian words: red 0xF800, green 0x07E0, blue 0x001F, white 0xFFFF.
    uint8_t* words = new uint8_t[8]{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    ImageData* image = new ImageData;
    image->setPixels(words, 2, 2, PIXEL_RGB565, true, false);
    const int index = device->createTexture(image, TEXTURE_NEAREST);
    ASSERT_GE(index, 0);
    useTexture(index);
    drawQuad();
    // Every channel is all ones or all zeros, so it expands to 255 or 0 and the test is about byte
    // and channel order. With its bytes swapped, red would read 0x00F8 and show mostly blue.
    EXPECT_TRUE(near(pixelAt(4, 4), {255, 0, 0, 255}, 4)) << pixelAt(4, 4);
    EXPECT_TRUE(near(pixelAt(28, 4), {0, 255, 0, 255}, 4)) << pixelAt(28, 4);
    EXPECT_TRUE(near(pixelAt(4, 28), {0, 0, 255, 255}, 4)) << pixelAt(4, 28);
    EXPECT_TRUE(near(pixelAt(28, 28), {255, 255, 255, 255}, 4)) << pixelAt(28, 28);
}

TEST_F(Device, CubeMapFacesLieInTheirDirections)
{
    testsupport::ScratchDir dir;
    struct Face {
        const char* file;
        uint8_t rgb[3];
        float direction[3];
    } faces[6] = {
        {"nx.png", {255, 0, 0}, {-1, 0, 0}},   {"px.png", {0, 255, 0}, {1, 0, 0}},
        {"ny.png", {0, 0, 255}, {0, -1, 0}},   {"py.png", {255, 255, 0}, {0, 1, 0}},
        {"nz.png", {255, 0, 255}, {0, 0, -1}}, {"pz.png", {0, 255, 255}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        uint8_t texels[4 * 4 * 3];
        for (int i = 0; i < 16; ++i)
            std::memcpy(texels + i * 3, f.rgb, 3);
        std::unique_ptr<ImageData> image(rgbImage(4, 4, texels));
        ASSERT_TRUE(image->writeImageFile(dir.file(f.file).c_str(), true, 75));
    }
    // The files go in negative side first on each axis, whereas GL numbers its cube faces positive
    // side first. A swapped pair would show the opposite face's colour.
    const int index = device->loadCubeMap(dir.file("nx.png").c_str(), dir.file("px.png").c_str(),
                                          dir.file("ny.png").c_str(), dir.file("py.png").c_str(),
                                          dir.file("nz.png").c_str(), dir.file("pz.png").c_str());
    ASSERT_GE(index, 0);
    for (const Face& f : faces) {
        useTexture(index);
        // All four corners carry the same direction, so the whole quad samples the middle of one
        // face.
        drawQuadAt(f.direction[0], f.direction[1], f.direction[2]);
        EXPECT_TRUE(near(pixelAt(16, 16), {f.rgb[0], f.rgb[1], f.rgb[2], 255})) << f.file << " " << pixelAt(16, 16);
    }
}

TEST_F(Device, TheDistanceVolumeHoldsItsDistances)
{
    const int index = device->createDistanceTexture(64, TEXTURE_NO_MIPMAPS);
    // The first texture in a new device's table gets index 0.
    ASSERT_EQ(index, 0);
    useTexture(index);
    device->setActiveUnit(0);
    std::vector<uint8_t> voxels(64 * 64 * 64);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The distance is read from red here and from alpha in the draws below, so both channels must
    // carry it.
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RED, GL_UNSIGNED_BYTE, voxels.data());
    // x runs fastest, then y, then z: at(1, 2, 3) reads byte (3 * 64 + 2) * 64 + 1 = 12417.
    auto at = [&voxels](int x, int y, int z) { return int(voxels[(z * 64 + y) * 64 + x]); };
    // Voxel 31 lies half a voxel from the centre on each axis, √0.75 = 0.87 voxels away; over a
    // radius of 32 that is 0.027, or 7 of 255. The corners lie beyond the radius and stay at 255.
    EXPECT_EQ(at(31, 31, 31), 7);
    for (int corner = 0; corner < 8; ++corner)
        EXPECT_EQ(at(corner & 1 ? 63 : 0, corner & 2 ? 63 : 0, corner & 4 ? 63 : 0), 255) << corner;
    GLint wrapR = 0, levels = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrapR);
    // The minifying filter must not ask for mipmaps: with only level 0 present, GL would treat the
    // volume as incomplete and not sample it.
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &levels);
    EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(levels, GL_LINEAR);

    // Sampled at the centre and beyond the edge (clamped): near 0 and 255.
    drawQuadAt(0.5f, 0.5f, 0.5f);
    EXPECT_LE(pixelAt(16, 16)[3], 8);
    useTexture(index);
    // Clamped, 1.7 reads the last voxel, about 31.5 / 32 of the radius, or 251. Repeating would
    // wrap it to 0.7 and give about 102.
    drawQuadAt(1.7f, 0.5f, 0.5f);
    EXPECT_GE(pixelAt(16, 16)[3], 250);
}

TEST_F(Device, TheCombinerHalvesWork)
{
    const uint8_t red[3] = {200, 0, 0}, green[3] = {0, 100, 0};
    // One-texel textures give the same colour at every coordinate, which matters for unit 1:
    // drawQuad sets coordinates for unit 0 only.
    const int a = device->createTexture(rgbImage(1, 1, red), 0);
    const int b = device->createTexture(rgbImage(1, 1, green), 0);
    // Unit 0 shows red; unit 1 adds green to the colour and keeps the previous alpha.
    device->pendingTexture[0] = a;
    device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device->pendingTexture[1] = b;
    device->pendingColorCombine[1] = COMBINE_ADD;
    device->pendingAlphaCombine[1] = COMBINE_REPLACE_PREVIOUS;
    device->applyState();
    drawQuad();
    // 200 comes from unit 0 and 100 from unit 1; alpha is 255 because an RGB texture samples as
    // opaque.
    EXPECT_TRUE(near(pixelAt(16, 16), {200, 100, 0, 255})) << pixelAt(16, 16);

    // Unit 1 now shows its own colour and still keeps the previous alpha.
    device->pendingTexture[0] = a;
    device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device->pendingTexture[1] = b;
    device->pendingColorCombine[1] = COMBINE_REPLACE_TEXTURE;
    device->pendingAlphaCombine[1] = COMBINE_REPLACE_PREVIOUS;
    device->applyState();
    drawQuad();
    EXPECT_TRUE(near(pixelAt(16, 16), {0, 100, 0, 255})) << pixelAt(16, 16);
}

TEST_F(Device, ReverseSubtractWorksOnDestinationAlpha)
{
    // The fog passes measure thickness in alpha: far distance minus near distance.
    glClearColor(0, 0, 0, 0.75f);
    glClear(GL_COLOR_BUFFER_BIT);
    device->requestBlend(GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT);
    device->applyState();
    glColor4f(0, 0, 0, 0.25f);
    drawQuad();
    // Reverse subtract takes the source from the destination: 0.75 - 0.25 = 0.5, about 128. The
    // plain subtract would give a negative value, clamped to 0.
    EXPECT_NEAR(pixelAt(16, 16)[3], 128, 2);
    // A blend request lasts for one applyState; with no new request, the next one must switch
    // blending off.
    device->applyState();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glColor4f(1, 1, 1, 1);
}

TEST_F(Device, ExternalDrawingFindsTheDefaultState)
{
    const uint8_t red[3] = {255, 0, 0};
    const int a = device->createTexture(rgbImage(1, 1, red), 0);
    const int volume = device->createDistanceTexture(4, TEXTURE_NO_MIPMAPS);
    // Volume, second texture, generated coordinates and blending all leave the defaults first, so
    // the checks below have something to find undone.
    device->pendingTexture[0] = volume;
    device->pendingTexture[1] = a;
    device->pendingTexGen[1] = TEXGEN_EYE_LINEAR;
    device->requestBlend(GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT);
    device->applyState();

    device->beginExternalDrawing();
    for (int unit = 0; unit < device->textureUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum target :
             {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q})
            EXPECT_FALSE(glIsEnabled(target)) << "unit " << unit << " target " << target;
    }
    // The loop selected units with direct GL calls that bypass the device, so unit 0 is made
    // active again before the device resumes.
    glActiveTexture(GL_TEXTURE0);
    GLint equation = 0, active = 0;
    glGetIntegerv(GL_BLEND_EQUATION, &equation);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // GL keeps the blend equation even while blending is disabled, so it is checked apart from
    // GL_BLEND.
    EXPECT_EQ(equation, GL_FUNC_ADD);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    device->endExternalDrawing();
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

}  // namespace
