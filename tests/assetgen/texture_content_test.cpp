// The pictures as the program loads them with readImageFile: DXT1 surface textures with
// their nine levels and red-channel detail that tiles, the particle sprite, the sky cube
// faces joined without seams under OpenGL's face orientation, and the font grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "image/image_data.h"
#include "tests/assetgen/content_fixture.h"
#include "tools/assetgen/font_builder.h"
#include "tools/assetgen/texture_synth.h"

namespace {

std::string texturePath(const std::string& name) { return contentfixture::content().textures + "/" + name; }

const uint8_t* pixel(const ImageData& img, int x, int y)
{
    int c = getChannelCount(img.format);
    return img.pixels + (size_t(y) * img.width + x) * c;
}

// OpenGL's cube-map rule: the face a direction falls on and its (s, t) there.
void cubeLookup(double x, double y, double z, int& face, double& s, double& t)
{
    double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z), sc, tc, ma;
    if (ax >= ay && ax >= az) {
        face = x > 0 ? 0 : 1;
        ma = ax;
        sc = x > 0 ? -z : z;
        tc = -y;
    } else if (ay >= az) {
        face = y > 0 ? 2 : 3;
        ma = ay;
        sc = x;
        tc = y > 0 ? z : -z;
    } else {
        face = z > 0 ? 4 : 5;
        ma = az;
        sc = z > 0 ? x : -x;
        tc = -y;
    }
    s = (sc / ma + 1) / 2;
    t = (tc / ma + 1) / 2;
}

}  // namespace

TEST(TextureContent, SurfaceTexturesAreDxt1WithTheirWholeMipChain)
{
    for (const char* file : {"Dirt_su.dds", "Dirt2a.dds", "Lava-Dirt.dds", "lava.dds", "CasWAL.dds"}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> bytes = testsupport::readFile(texturePath(file));
        ASSERT_GT(bytes.size(), 128u);
        EXPECT_EQ(std::string(bytes.begin() + 84, bytes.begin() + 88), "DXT1");
        EXPECT_EQ(bytes[28], 9);
        // Every level down to 1 x 1 is in the file: 8 bytes per 4 x 4 block, at least one block.
        size_t expected = 128;
        for (int side = 256; side >= 1; side /= 2)
            expected += size_t(std::max(1, side / 4)) * std::max(1, side / 4) * 8;
        EXPECT_EQ(bytes.size(), expected);
        ImageData img;
        ASSERT_TRUE(img.readImageFile(texturePath(file).c_str(), true, 2));
        EXPECT_EQ(img.width, 256);
        EXPECT_EQ(img.height, 256);
        EXPECT_EQ(img.format, PIXEL_DXT1);
        EXPECT_EQ(img.levelCount, 9);
    }
}

TEST(TextureContent, SurfaceTexturesShowDetailInRedAndTileWithoutSeams)
{
    for (const char* file : {"Dirt_su.dds", "Dirt2a.dds", "Lava-Dirt.dds", "lava.dds", "CasWAL.dds"}) {
        SCOPED_TRACE(file);
        ImageData img;
        ASSERT_TRUE(img.readImageFile(texturePath(file).c_str(), true, 2));
        ASSERT_TRUE(img.decompress());
        ASSERT_EQ(img.format, PIXEL_RGB8);
        double sum = 0, sum2 = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                double r = pixel(img, x, y)[0];
                sum += r;
                sum2 += r * r;
            }
        double mean = sum / 65536, sd = std::sqrt(sum2 / 65536 - mean * mean);
        EXPECT_GT(sd, 20) << "the red channel is flat: the level would show no detail";
        EXPECT_GT(mean, 40);
        EXPECT_LT(mean, 235);
        // Across the wrap-around the picture changes no more than between neighbours.
        double inside = 0, across = 0;
        for (int y = 0; y < 256; ++y)
            for (int c = 0; c < 3; ++c) {
                inside += std::fabs(pixel(img, 127, y)[c] - pixel(img, 128, y)[c]);
                across += std::fabs(pixel(img, 255, y)[c] - pixel(img, 0, y)[c]);
                inside += std::fabs(pixel(img, y, 127)[c] - pixel(img, y, 128)[c]);
                across += std::fabs(pixel(img, y, 255)[c] - pixel(img, y, 0)[c]);
            }
        EXPECT_LT(across, inside * 2.5 + 256) << "a seam where the texture repeats";
    }
}

TEST(TextureContent, TheParticleIsASoftRoundSprite)
{
    ImageData img;
    ASSERT_TRUE(img.readImageFile(texturePath("Particle.png").c_str(), true, 0));
    ASSERT_GT(img.width, 15);
    ASSERT_EQ(img.width, img.height);
    int n = img.width, c = n / 2;
    EXPECT_GT(pixel(img, c, c)[0], 230);
    for (int corner : {0, n - 1}) {
        EXPECT_LT(pixel(img, corner, corner)[0], 4);
        EXPECT_LT(pixel(img, corner, n - 1 - corner)[0], 4);
    }
    // Falling smoothly from the centre to the rim, the same in every direction.
    for (int r = 1; r < c; ++r) {
        EXPECT_LE(pixel(img, c + r, c)[0], pixel(img, c + r - 1, c)[0]);
        EXPECT_NEAR(pixel(img, c + r, c)[0], pixel(img, c, c + r)[0], 3);
        EXPECT_NEAR(pixel(img, c - r, c)[0], pixel(img, c, c - r)[0], 3);
    }
    EXPECT_LT(pixel(img, n - 1, c)[0], 8);
}

TEST(TextureContent, SkyFacesJoinWithoutSeamsUnderOpenGLsCubeOrientation)
{
    const char* files[6] = {"sky_posx.jpg", "sky_negx.jpg", "sky_posy.jpg",
                            "sky_negy.png", "sky_posz.jpg", "sky_negz.jpg"};
    ImageData faces[6];
    for (int f = 0; f < 6; ++f) {
        ASSERT_TRUE(faces[f].readImageFile(texturePath(std::string("CubeMaps/Sky/") + files[f]).c_str(), true, 2))
            << files[f];
        ASSERT_EQ(faces[f].width, 512);
        ASSERT_EQ(faces[f].height, 512);
        ASSERT_EQ(faces[f].format, PIXEL_RGB8);
    }
    // Walk the border of every face; a step across the edge lands on the neighbouring face,
    // whose texel there must look the same.
    const int size = 512;
    double total = 0;
    int count = 0, bad = 0;
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < size; i += 3) {
            const int border[4][2] = {{i, 0}, {i, size - 1}, {0, i}, {size - 1, i}};
            for (const auto& b : border) {
                double s = (b[0] + 0.5) / size, t = (b[1] + 0.5) / size;
                Vec3 d = cubeFaceDirection(f, s, t);
                // Push the direction outwards past the edge by one texel.
                Vec3 push = cubeFaceDirection(f,
                                              s + (b[0] == 0          ? -1.0
                                                   : b[0] == size - 1 ? 1.0
                                                                      : 0) /
                                                      size,
                                              t + (b[1] == 0          ? -1.0
                                                   : b[1] == size - 1 ? 1.0
                                                                      : 0) /
                                                      size);
                int g;
                double gs, gt;
                cubeLookup(push.x, push.y, push.z, g, gs, gt);
                if (g == f)
                    continue;  // a corner texel pushed along the face
                int gx = std::min(size - 1, int(gs * size)), gy = std::min(size - 1, int(gt * size));
                double diff = 0;
                for (int c = 0; c < 3; ++c)
                    diff += std::fabs(pixel(faces[f], b[0], b[1])[c] - pixel(faces[g], gx, gy)[c]);
                total += diff / 3;
                ++count;
                if (diff / 3 > 40)
                    ++bad;
                (void)d;
            }
        }
    }
    ASSERT_GT(count, 1000);
    EXPECT_LT(total / count, 6.0);
    EXPECT_LT(bad, count / 100);
    // A blue sky above, a bright sun somewhere, light haze below rather than black.
    const uint8_t* zenith = pixel(faces[2], 256, 256);
    EXPECT_GT(zenith[2], zenith[0] + 60);
    int brightest = 0;
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < size; y += 2)
            for (int x = 0; x < size; x += 2)
                brightest = std::max(brightest, int(pixel(faces[f], x, y)[0]));
    EXPECT_GT(brightest, 250);
    const uint8_t* below = pixel(faces[3], 256, 256);
    EXPECT_GT(below[0] + below[1] + below[2], 3 * 80);
}

TEST(TextureContent, TheFontHoldsEveryPrintableGlyphInItsOwnCell)
{
    ImageData img;
    ASSERT_TRUE(img.readImageFile(texturePath("font2.dds").c_str(), true, 2));
    ASSERT_EQ(img.format, PIXEL_RGBA8);
    ASSERT_EQ(img.width, FONT_TEXTURE_SIZE);
    ASSERT_EQ(img.height, FONT_TEXTURE_SIZE);
    EXPECT_EQ(img.levelCount, 10);
    const int cell = FONT_TEXTURE_SIZE / 16;
    auto coverage = [&](int c, int x0, int y0, int x1, int y1) {
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                most = std::max(most, int(pixel(img, (c % 16) * cell + x, (c / 16) * cell + y)[3]));
        return most;
    };
    for (int c = 0; c < 256; ++c) {
        bool printable = (c > 32 && c < 127) || (c > 160);
        SCOPED_TRACE(c);
        if (printable)
            EXPECT_GT(coverage(c, 0, 0, cell, cell), 128);
        else
            EXPECT_EQ(coverage(c, 0, 0, cell, cell), 0);
        // The frame of every cell stays empty, so filtering never borrows a neighbour.
        EXPECT_EQ(coverage(c, 0, 0, cell, 1), 0);
        EXPECT_EQ(coverage(c, 0, 0, 1, cell), 0);
        EXPECT_EQ(coverage(c, 0, cell - 1, cell, cell), 0);
        EXPECT_EQ(coverage(c, cell - 1, 0, cell, cell), 0);
    }
    // Row 0 is the top of the texture: an underscore sits low in its cell, a caret high.
    EXPECT_EQ(coverage('_', 0, 0, cell, cell / 2), 0);
    EXPECT_EQ(coverage('^', 0, cell / 2 + 2, cell, cell), 0);
    // White glyphs: the colour is white wherever there is coverage.
    const uint8_t* p = pixel(img, ('M' % 16) * cell + cell / 2, ('M' / 16) * cell + cell / 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 255);
}
