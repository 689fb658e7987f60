// Texture uploads on the recording table: targets, wrap modes, filters, internal and pixel
// formats and types per level, the compressed path with its decompression fallback, 5-6-5
// images, volumes, the distance texture's voxels, anisotropy and tinted mipmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "image/volume_image.h"
#include "opengl/opengl_render_device.h"
#include "tests/opengl/recording_gl.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

// Drives the render device against a GL function table that records calls instead of drawing, and
// checks which texture calls a given image, flags and driver description lead to. The fixture
// builds the device on that table and empties the call list, so a test sees just the calls its own
// uploads make. Tests then compare the text of the calls taken, and where the texels matter they
// follow the pointers kept in the log's uploads. Those pointers lead into images held by the
// device, so they have to be read while that device still exists.
const char* BASE_EXTENSIONS = "GL_ARB_multitexture GL_ARB_texture_cube_map GL_EXT_texture3D GL_EXT_blend_subtract";

// An image of the given format and size, every byte set to fill; with chain, all levels.
ImageData* makeImage(int width, int height, int format, bool chain, uint8_t fill = 0x80)
{
    // The probe carries no pixels and serves to work out the byte count. The second argument of
    // getSize is a number of levels, so INT32_MAX asks for as many as the size has: an 8 × 8 DXT5
    // chain comes to 64 + 16 + 16 + 16 = 112 bytes.
    ImageData probe;
    probe.width = width;
    probe.height = height;
    probe.format = format;
    const size_t bytes = probe.getSize(0, chain ? INT32_MAX : 1, 0);
    uint8_t* pixels = new uint8_t[bytes];
    std::memset(pixels, fill, bytes);
    ImageData* image = new ImageData;
    // The chain flag must agree with the bytes allocated above. Claiming a chain over a buffer of
    // one level would let the upload read past its end.
    image->setPixels(pixels, width, height, format, true, chain);
    return image;
}

// One DXT1 block whose 16 texels are all colour 0: pure 5-6-5 red.
ImageData* redDxt1Block()
{
    // Both colours are stored low byte first: 00 F8 is 0xF800, whose five red bits are all set,
    // and 1F 00 is 0x001F, pure blue. The last four bytes hold a two-bit index per texel, and zero
    // picks the first colour, so any blue in the result would mean the indices or the byte order
    // were misread.
    uint8_t* block = new uint8_t[8]{0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    ImageData* image = new ImageData;
    image->setPixels(block, 4, 4, PIXEL_DXT1, true, false);
    return image;
}

std::string texImage2D(GLenum target, int level, GLint internal, int w, int h, GLenum format, GLenum type)
{
    // The address of level merely fills the pixel argument. The device passes its own pixel
    // pointer and the texts still have to match, so this comparison says nothing about which
    // memory was uploaded; the log's uploads are there for that.
    return call("glTexImage2D", target, level, internal, w, h, 0, format, type, &level);
}

// Holds the device under test. A test that needs other extensions or another renderer calls
// makeDevice again, which replaces the device, and texture names are then expected to start from 1
// once more.
class Upload : public ::testing::Test {
protected:
    void makeDevice(const char* extensions, const char* capabilities = nullptr, const char* renderer = nullptr)
    {
        // The order matters: reset comes first because it would wipe the settings that follow, and
        // the strings and extensions must be in place before the constructor runs, so that the
        // device finds the driver described here.
        recording::reset();
        recording::log().maxTextureUnits = 1;
        if (renderer)
            recording::log().strings[GL_RENDERER] = renderer;
        recording::useExtensions(extensions, capabilities);
        device.reset(new OpenGLRenderDevice(nullptr, recording::table()));
        // Drops what was recorded while the new device was built and the old one destroyed.
        // Without this the call-by-call lists would start with calls that have nothing to do with
        // the upload.
        recording::take();
    }
    // The base list names neither texture compression nor anisotropic filtering, so tests of those
    // two ask for their extensions themselves.
    void SetUp() override { makeDevice(BASE_EXTENSIONS); }
    void TearDown() override
    {
        if (device)
            device->releaseAll();
    }

    std::unique_ptr<OpenGLRenderDevice> device;
};

TEST_F(Upload, ATwoDimensionalTextureCallByCall)
{
    // The flag clamps S alone, so T must stay at GL_REPEAT. The image has a single level, which is
    // why the minifying filter below is plain GL_LINEAR: a mipmap filter would need levels that
    // are not there.
    const int index = device->createTexture(makeImage(2, 2, PIXEL_RGBA8, false), TEXTURE_CLAMP_S);
    // The device counts its textures from 0 while the GL name in the calls is 1. The two numbers
    // are not interchangeable.
    ASSERT_EQ(index, 0);
    const Calls expected = {
        call("glGenTextures", 1),
        call("glBindTexture", GL_TEXTURE_2D, 1),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE),
    };
    EXPECT_EQ(recording::take(), expected);
    // The very memory of the image is handed to GL, with no converted copy in between. Taking the
    // calls leaves the list of uploads in place, so it can still be read here.
    EXPECT_EQ(recording::log().uploads[0], device->texture(index)->image(0)->getPixels(0));
}

TEST_F(Upload, ACopyTextureHasStorageButNoImage)
{
    makeDevice("GL_EXT_texture_filter_anisotropic");
    // Both the extension and the option are on, as otherwise the missing anisotropy call would
    // prove nothing.
    device->anisotropic = true;
    const int index = device->createCopyTexture(640, 480);
    ASSERT_GE(index, 0);
    const Calls expected = {
        call("glGenTextures", 1),
        call("glBindTexture", GL_TEXTURE_2D, 1),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
        call("glTexImage2D", GL_TEXTURE_2D, 0, GL_ALPHA8, 640, 480, 0, GL_ALPHA, GL_UNSIGNED_BYTE, nullptr),
    };
    EXPECT_EQ(recording::take(), expected);  // no anisotropy: it is always seen face on
    EXPECT_EQ(device->texture(index)->image(0), nullptr);
    device->deleteTexture(index);
    EXPECT_EQ(recording::take(), (Calls{call("glDeleteTextures", 1, 1)}));
    // A side of zero is refused with -1 instead of an index.
    EXPECT_EQ(device->createCopyTexture(0, 480), -1);
}

TEST_F(Upload, FormatsTypesAndTexelRequests)
{
    // One upload and what it must become. The flags change the internal format, while the pixel
    // format and type go on describing the image's own memory: RGBA8 with a 16-bit request is
    // stored as GL_RGB5 but still read as GL_RGBA bytes. texelBits keeps the request rather than
    // the storage, so RGB8 asked for at 128 bits reports 128 though it is stored as GL_RGB8. Where
    // two sizes are asked for, the larger one wins: 16 with 32 gives 32. No request gives 0.
    struct Case {
        int format;
        int flags;
        GLint internal;
        GLenum pixelFormat;
        GLenum type;
        int texelBits;
    } cases[] = {
        {PIXEL_I8, 0, GL_INTENSITY, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0},
        {PIXEL_RGB8, 0, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 0},
        {PIXEL_RGB8, TEXTURE_TEXELS_16, GL_RGB5, GL_RGB, GL_UNSIGNED_BYTE, 16},
        {PIXEL_RGBA8, TEXTURE_TEXELS_16, GL_RGB5, GL_RGBA, GL_UNSIGNED_BYTE, 16},
        {PIXEL_RGBA8, TEXTURE_TEXELS_16 | TEXTURE_TEXELS_32, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {PIXEL_RGB8, TEXTURE_TEXELS_128 | TEXTURE_TEXELS_64, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 128},
        {PIXEL_I32F, 0, GL_INTENSITY_FLOAT32_ATI, GL_LUMINANCE, GL_FLOAT, 0},
        {PIXEL_RGB32F, 0, GL_RGB_FLOAT32_ATI, GL_RGB, GL_FLOAT, 0},
        {PIXEL_RGBA32F, 0, GL_RGBA_FLOAT32_ATI, GL_RGBA, GL_FLOAT, 0},
        // 16-bit DDS images go up as packed 5-6-5 texels.
        {PIXEL_RGB565, 0, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
        {PIXEL_RGB565, TEXTURE_TEXELS_16, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16},
    };
    for (const Case& c : cases) {
        // A fresh device per case keeps one case's textures and calls out of the next.
        makeDevice(BASE_EXTENSIONS);
        const int index = device->createTexture(makeImage(2, 2, c.format, false), c.flags);
        ASSERT_GE(index, 0);
        const Calls calls = recording::take();
        // With one level and no anisotropy extension the upload is the last call made, so back()
        // finds it without counting the parameters before it.
        EXPECT_EQ(calls.back(), texImage2D(GL_TEXTURE_2D, 0, c.internal, 2, 2, c.pixelFormat, c.type))
            << "format " << c.format << " flags " << c.flags;
        EXPECT_EQ(device->texture(index)->texelBits, c.texelBits);
    }
}

// TEXTURE_NEAREST reaches just the magnifying filter here: an image with a chain still gets
// GL_LINEAR_MIPMAP_LINEAR for minifying. The sides halve until both are 1 and never drop below it:
// 4 × 2, 2 × 1, 1 × 1.
TEST_F(Upload, EveryLevelOfAChainWithItsFilters)
{
    const int index = device->createTexture(makeImage(4, 2, PIXEL_RGB8, true), TEXTURE_NEAREST);
    ASSERT_GE(index, 0);
    const Calls expected = {
        call("glGenTextures", 1),
        call("glBindTexture", GL_TEXTURE_2D, 1),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR),
        texImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 2, GL_RGB, GL_UNSIGNED_BYTE),
        texImage2D(GL_TEXTURE_2D, 1, GL_RGB8, 2, 1, GL_RGB, GL_UNSIGNED_BYTE),
        texImage2D(GL_TEXTURE_2D, 2, GL_RGB8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE),
    };
    EXPECT_EQ(recording::take(), expected);
    const ImageData* image = device->texture(index)->image(0);
    // The levels are uploaded from inside one image, in order from the largest down.
    EXPECT_EQ(recording::log().uploads,
              (std::vector<const void*>{image->getPixels(0), image->getPixels(1), image->getPixels(2)}));
}

TEST_F(Upload, AShortChainEndsTheTextureAtItsLastLevel)
{
    // A file with 2 of the 4 levels of an 8 × 8 chain: without a maximum level the texture
    // would be incomplete and sample as black.
    ImageData probe;
    probe.width = probe.height = 8;
    probe.format = PIXEL_RGB8;
    // Room for two levels, 8 × 8 and 4 × 4. The buffer is zeroed because its content plays no part
    // in the test.
    const size_t bytes = probe.getSize(0, 2, 0);
    ImageData* image = new ImageData;
    image->setPixels(new uint8_t[bytes](), 8, 8, PIXEL_RGB8, true, false);
    // setPixels is told there is no chain, since a full one would have four levels, and the count
    // is then set by hand to match the bytes allocated.
    image->levelCount = 2;
    ASSERT_GE(device->createTexture(image, 0), 0);
    const Calls calls = recording::take();
    // Five calls come first: the name, the bind, two wrap modes and the magnifying filter. Calls 5
    // and 6 are then the minifying filter and the maximum level, which is the index of the last
    // level: 2 levels give 1.
    const Calls head(calls.begin() + 5, calls.begin() + 7);
    EXPECT_EQ(head, (Calls{call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR),
                           call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1)}));
}

TEST_F(Upload, BlocksGoUpCompressedWhenTheDriverTakesThem)
{
    makeDevice("GL_ARB_texture_compression GL_EXT_texture_compression_s3tc");
    ImageData* image = makeImage(8, 8, PIXEL_DXT5, true);
    const int index = device->createTexture(image, 0);
    ASSERT_GE(index, 0);
    Calls calls = recording::take();
    // The sizes expected below count whole 4 × 4 blocks of 16 bytes. 8 × 8 is four blocks, so 64;
    // the 2 × 2 and 1 × 1 levels still take a full block of 16 each.
    const Calls uploads(calls.end() - 4, calls.end());
    const Calls expected = {
        call("glCompressedTexImage2DARB", GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 8, 8, 0, 64, &index),
        call("glCompressedTexImage2DARB", GL_TEXTURE_2D, 1, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 4, 0, 16, &index),
        call("glCompressedTexImage2DARB", GL_TEXTURE_2D, 2, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 2, 2, 0, 16, &index),
        call("glCompressedTexImage2DARB", GL_TEXTURE_2D, 3, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 1, 1, 0, 16, &index),
    };
    EXPECT_EQ(uploads, expected);
}

TEST_F(Upload, BlocksAreDecompressedWithoutBothCompressionExtensions)
{
    // Each extension is offered alone, as one without the other must not be enough for the
    // compressed path.
    for (const char* extensions : {"GL_ARB_texture_compression", "GL_EXT_texture_compression_s3tc"}) {
        makeDevice(extensions);
        const int index = device->createTexture(redDxt1Block(), 0);
        ASSERT_GE(index, 0);
        EXPECT_EQ(recording::take().back(), texImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, GL_RGB, GL_UNSIGNED_BYTE))
            << extensions;
        // The five red bits are all set and expand to the full 255, not to 248 as a bare shift
        // would give.
        const uint8_t* texels = static_cast<const uint8_t*>(recording::log().uploads.back());
        EXPECT_EQ(texels[0], 255);
        EXPECT_EQ(texels[1], 0);
        EXPECT_EQ(texels[2], 0);
        // The image kept by the device is the decompressed one, so later readers of it find RGB8
        // too.
        EXPECT_EQ(device->texture(index)->image(0)->format, PIXEL_RGB8);
    }
}

TEST_F(Upload, BlocksAreDecompressedAtLoadWhereAskedOrOnASoftwareRasteriser)
{
    // Whether the driver takes the blocks is its extensions'; whether they go up so is the
    // option's, and Auto's by the renderer: plain texels for llvmpipe, blocks for a GPU.
    struct Case {
        const char* renderer;
        TextureCompression mode;
        bool compressed;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", TextureCompression::Auto, false},
        {"softpipe", TextureCompression::Auto, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", TextureCompression::On, true},
        {"Some GPU/PCIe/SSE2", TextureCompression::Auto, true},
        {"Some GPU/PCIe/SSE2", TextureCompression::Off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renderer << ", mode " << static_cast<int>(c.mode));
        makeDevice("GL_ARB_texture_compression GL_EXT_texture_compression_s3tc", nullptr, c.renderer);
        // Set after the device is built and before the texture is created: the option has to take
        // effect at the next upload, not just at construction.
        device->textureCompression = c.mode;
        EXPECT_EQ(device->uploadsCompressed(), c.compressed);
        const int index = device->createTexture(redDxt1Block(), 0);
        ASSERT_GE(index, 0);
        const std::string upload = recording::take().back();
        if (c.compressed) {
            // rfind with position 0 can match only at the start, so this asks whether the call
            // begins with that name.
            EXPECT_EQ(upload.rfind("glCompressedTexImage2DARB(", 0), 0u) << upload;
            EXPECT_EQ(device->texture(index)->image(0)->format, PIXEL_DXT1);
        } else {
            EXPECT_EQ(upload, texImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, GL_RGB, GL_UNSIGNED_BYTE));
            EXPECT_EQ(device->texture(index)->image(0)->format, PIXEL_RGB8);
        }
    }
}

TEST_F(Upload, AVolumeCallByCall)
{
    VolumeImage* volume = new VolumeImage;
    // Eight voxels of one byte each. One byte per voxel goes up as GL_LUMINANCE and is stored as
    // GL_INTENSITY.
    volume->setVoxels(new uint8_t[2 * 2 * 2](), 2, 2, 2, 1, true, false);
    // S and R are clamped and T is not, so a mix-up of the axes would show. With mipmaps turned
    // off, TEXTURE_NEAREST sets the minifying filter as well.
    const int index = device->createTexture3D(volume,
                                              TEXTURE_NO_MIPMAPS | TEXTURE_NEAREST | TEXTURE_CLAMP_S | TEXTURE_CLAMP_R);
    ASSERT_GE(index, 0);
    const Calls expected = {
        call("glGenTextures", 1),
        call("glBindTexture", GL_TEXTURE_3D_EXT, 1),
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_WRAP_T, GL_REPEAT),
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
        call("glTexImage3DEXT", GL_TEXTURE_3D_EXT, 0, GL_INTENSITY, 2, 2, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, &index),
    };
    EXPECT_EQ(recording::take(), expected);
}

TEST_F(Upload, AVolumeBuildsItsChainUnlessAskedNotTo)
{
    VolumeImage* volume = new VolumeImage;
    // The buffer holds 4 × 2 × 2 voxels of three bytes, which is level 0 alone; levels 1 and 2 in
    // the calls below must have been computed by the device.
    volume->setVoxels(new uint8_t[4 * 2 * 2 * 3](), 4, 2, 2, 3, true, false);
    ASSERT_GE(device->createTexture3D(volume, 0), 0);
    const Calls calls = recording::take();
    const Calls expected = {
        call("glTexParameteri", GL_TEXTURE_3D_EXT, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR),
        call("glTexImage3DEXT", GL_TEXTURE_3D_EXT, 0, GL_RGB8, 4, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, volume),
        call("glTexImage3DEXT", GL_TEXTURE_3D_EXT, 1, GL_RGB8, 2, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, volume),
        call("glTexImage3DEXT", GL_TEXTURE_3D_EXT, 2, GL_RGB8, 1, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, volume),
    };
    // The last four calls are the minifying filter and the three uploads. All three sides halve
    // together and stop at 1: 4 × 2 × 2, 2 × 1 × 1, 1 × 1 × 1.
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()), expected);
}

TEST_F(Upload, TheDistanceVolume)
{
    const int index = device->createDistanceTexture(64, TEXTURE_NO_MIPMAPS);
    ASSERT_GE(index, 0);
    const Calls calls = recording::take();
    // The flags passed ask for no clamping, so the clamp on all three axes is the device's own
    // doing.
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        EXPECT_NE(
            std::find(calls.begin(), calls.end(), call("glTexParameteri", GL_TEXTURE_3D_EXT, wrap, GL_CLAMP_TO_EDGE)),
            calls.end());
    EXPECT_EQ(calls.back(), call("glTexImage3DEXT", GL_TEXTURE_3D_EXT, 0, GL_INTENSITY, 64, 64, 64, 0, GL_LUMINANCE,
                                 GL_UNSIGNED_BYTE, &index));
    const uint8_t* voxels = static_cast<const uint8_t*>(recording::log().uploads.back());
    // x runs fastest, then y, then z: voxel (1, 2, 3) is at (3 × 64 + 2) × 64 + 1 = 12417.
    auto at = [voxels](int x, int y, int z) { return voxels[(z * 64 + y) * 64 + x]; };
    // The centre lies between voxels 31 and 32, half a voxel away on each axis and so about 0.87
    // voxels in all. The expected values fit that distance over the half width of 32, times 255:
    // 0.87 / 32 × 255 is about 7.
    EXPECT_EQ(at(31, 31, 31), 7);
    EXPECT_EQ(at(32, 32, 32), 7);  // the same distance from the centre on the other side
    // The three bits of corner choose the far side on x, y and z: 5 gives (63, 0, 63). Corners lie
    // beyond the half width, so their value stops at 255 instead of wrapping round in the byte.
    for (int corner = 0; corner < 8; ++corner)
        EXPECT_EQ(at(corner & 1 ? 63 : 0, corner & 2 ? 63 : 0, corner & 4 ? 63 : 0), 255) << corner;
    // About 15.5 voxels from the centre, nearly half the half width, gives roughly 124. The bound
    // leaves some room but rules out a value that has already reached its limit.
    EXPECT_LT(at(47, 31, 31), 140);

    // A side of 1 is refused along with zero and negative sizes.
    EXPECT_EQ(device->createDistanceTexture(1, 0), -1);
    EXPECT_EQ(device->createDistanceTexture(0, 0), -1);
    EXPECT_EQ(device->createDistanceTexture(-5, 0), -1);
}

TEST_F(Upload, AnisotropyOnlyWithTheExtension)
{
    device->anisotropic = true;
    const int index = device->createTexture(makeImage(2, 2, PIXEL_RGB8, false), 0);
    // Clears the calls of the creation, so that the next check sees what setAnisotropic alone
    // records.
    recording::take();
    device->setAnisotropic(index, true);
    EXPECT_TRUE(recording::take().empty());

    makeDevice("GL_EXT_texture_filter_anisotropic");
    device->anisotropic = true;
    const int second = device->createTexture(makeImage(2, 2, PIXEL_RGB8, false), 0);
    Calls calls = recording::take();
    // The filter is set to the limit the driver reports, which the recording table answers with
    // 16, so the query must come before the parameter.
    const Calls tail = {call("glEnable", GL_TEXTURE_2D), call("glBindTexture", GL_TEXTURE_2D, 1),
                        call("glGetFloatv", GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT),
                        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 16)};
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()), tail);
    // Turning it off writes 1, the value for ordinary filtering, instead of leaving the old degree
    // on the texture. No bind is expected, as this texture is still the bound one.
    device->setAnisotropic(second, false);
    EXPECT_EQ(recording::take(), (Calls{call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1)}));

    VolumeImage* volume = new VolumeImage;
    volume->setVoxels(new uint8_t[8](), 2, 2, 2, 1, true, false);
    const int volumeIndex = device->createTexture3D(volume, TEXTURE_NO_MIPMAPS);
    recording::take();
    device->setAnisotropic(volumeIndex, true);  // 2D textures only
    EXPECT_TRUE(recording::take().empty());
}

TEST_F(Upload, TexturesSeenFaceOnAndSoftwareRasterisersGetNoAnisotropicFilter)
{
    makeDevice("GL_EXT_texture_filter_anisotropic");
    device->anisotropic = true;
    // The flag holds beyond creation: a later setAnisotropic with true must leave the texture as
    // it is.
    const int sprite = device->createTexture(makeImage(2, 2, PIXEL_RGB8, false), TEXTURE_ISOTROPIC);
    ASSERT_GE(sprite, 0);
    for (const std::string& c : recording::take())
        EXPECT_EQ(c.find(recording::formatArg(GL_TEXTURE_MAX_ANISOTROPY_EXT)), std::string::npos) << c;
    device->setAnisotropic(sprite, true);
    EXPECT_TRUE(recording::take().empty());

    // On llvmpipe the option sharpens by a level-of-detail bias, and the bias goes again.
    makeDevice("GL_EXT_texture_filter_anisotropic", nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(device->softwareRasterizer());
    device->anisotropic = true;
    const int surface = device->createTexture(makeImage(2, 2, PIXEL_RGB8, false), 0);
    const Calls calls = recording::take();
    ASSERT_FALSE(calls.empty());
    // A bias of -0.5 makes the sampler choose a level half a step sharper. The limit is not even
    // queried on this path, though the extension is offered.
    EXPECT_EQ(calls.back(), call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f));
    for (const std::string& c : calls)
        EXPECT_EQ(c.find("glGetFloatv"), std::string::npos) << c;
    device->setAnisotropic(surface, false);
    EXPECT_EQ(recording::take(), (Calls{call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, 0.0f)}));
}

TEST_F(Upload, ColouredMipmapsAreTintedBeforeUpload)
{
    device->colorMipMaps = true;
    // White texels make the tint visible: red leaves the first byte at 255 and takes the other two
    // to 0.
    const int index = device->createTexture(makeImage(4, 4, PIXEL_RGB8, true, 0xFF), 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(recording::log().uploads.size(), 3u);
    const uint8_t* level0 = static_cast<const uint8_t*>(recording::log().uploads[0]);
    const uint8_t* level1 = static_cast<const uint8_t*>(recording::log().uploads[1]);
    EXPECT_EQ(level0[1], 0xFF);  // level 0 is never tinted
    EXPECT_EQ(level1[0], 0xFF);  // level 1 red
    EXPECT_EQ(level1[1], 0x00);
    EXPECT_EQ(level1[2], 0x00);
}

TEST_F(Upload, HeightMapsBecomeNormalMapsWithTheirChain)
{
    // A flat height field, so the slope is zero and the normal points straight out. The expected
    // bytes fit 127 + 127 × component: (0, 0, 1) becomes 127, 127, 254. One level goes in and the
    // calls end at level 2, so the chain is built on the way.
    const int index = device->createTexture(makeImage(4, 4, PIXEL_RGB8, false, 0x40), TEXTURE_NORMAL_MAP);
    ASSERT_GE(index, 0);
    const Calls calls = recording::take();
    EXPECT_EQ(calls.back(), texImage2D(GL_TEXTURE_2D, 2, GL_RGB8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE));
    const uint8_t* flat = static_cast<const uint8_t*>(recording::log().uploads[0]);
    EXPECT_EQ(flat[0], 127);
    EXPECT_EQ(flat[1], 127);
    EXPECT_EQ(flat[2], 254);
}

TEST_F(Upload, AlphaFromTheLevel)
{
    // The RGB8 image has no alpha, so it has to become RGBA8 before it goes up. Byte 3 is the
    // first texel's alpha: opaque at level 0 and gone at the last level, 1 × 1.
    const int index = device->createTexture(makeImage(4, 4, PIXEL_RGB8, true), TEXTURE_ALPHA_FROM_LEVEL);
    ASSERT_GE(index, 0);
    const Calls calls = recording::take();
    EXPECT_EQ(calls.back(), texImage2D(GL_TEXTURE_2D, 2, GL_RGBA8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE));
    EXPECT_EQ(static_cast<const uint8_t*>(recording::log().uploads[0])[3], 255);
    EXPECT_EQ(static_cast<const uint8_t*>(recording::log().uploads[2])[3], 0);
}

}  // namespace
