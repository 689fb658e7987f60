// WaveSurface without GL: grid placement, the noise heights, Sobel normals with clamped
// neighbours and reflection vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "scene/gradient_noise.h"
#include "scene/wave_surface.h"

namespace {

const int N = WaveSurface::GRID;

void setHeights(float (*height)(int row, int column))
{
    float* v = WaveSurface::vertices();
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            v[(r * N + c) * WaveSurface::FLOATS_PER_VERTEX + 1] = height(r, c);
}

// What the reflection should be for a normal direction (nx, 1, nz) seen from the camera.
Vector3 reflection(float nx, float nz, const Vector3& camera, const Vector3& p)
{
    Vector3 n(nx, 1, nz);
    n = n / n.length();
    Vector3 e = camera - p;
    e = e / e.length();
    return n * (2 * dot(e, n)) - e;
}

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class WaveSurfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::srand(1);
        GradientNoise::init();
    }
};

}  // namespace

TEST_F(WaveSurfaceTest, GridCoversItsSquareEightUnitsApart)
{
    WaveSurface::rebuild(0, Vector3(-2000, 5000, 0));
    EXPECT_EQ(WaveSurface::position(0, 0).x, -2508.0f);
    EXPECT_EQ(WaveSurface::position(0, 0).z, -508.0f);
    EXPECT_EQ(WaveSurface::position(127, 127).x, -1492.0f);
    EXPECT_EQ(WaveSurface::position(127, 127).z, 508.0f);
    EXPECT_EQ(WaveSurface::position(5, 9).x, -2508.0f + 72);
    EXPECT_EQ(WaveSurface::position(5, 9).z, -508.0f + 40);
}

TEST_F(WaveSurfaceTest, HeightsFollowTheAnimatedNoise)
{
    struct Case {
        float time;
        int row, column;
    } cases[] = {{0, 0, 0}, {0, 64, 64}, {0, 100, 3}, {10, 0, 0}, {10, 77, 120}, {111.5f, 127, 127}};
    for (const Case& c : cases) {
        WaveSurface::rebuild(c.time, Vector3(0, 5000, 0));
        // Rows and columns count from −64 here; at time 0 only the grid position matters.
        const float s = 0.3f * c.time;
        const float r = static_cast<float>(c.row - 64), col = static_cast<float>(c.column - 64);
        const float expected = (GradientNoise::noise(col * 0.0131f, s * 0.8908f, (s * 24 + r) * 0.0524f) + 1) * 0.5f +
                               3800;
        EXPECT_FLOAT_EQ(WaveSurface::position(c.row, c.column).y, expected)
            << c.time << " " << c.row << " " << c.column;
    }
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const float y = WaveSurface::position(r, c).y;
            ASSERT_GE(y, 3800.0f);
            ASSERT_LE(y, 3801.0f);
        }
    }
}

TEST_F(WaveSurfaceTest, FlatWaterMirrorsTheViewRay)
{
    setHeights([](int, int) { return 3800.5f; });
    const Vector3 p = WaveSurface::position(40, 90);
    // Straight above the vertex the ray comes back up; at a slant it leaves at the mirror angle.
    // Two fast normalisations of about 0.2 % each keep the result within 1 %.
    WaveSurface::updateReflections(p + Vector3(0, 700, 0));
    expectNear(WaveSurface::textureCoordinate(40, 90), Vector3(0, 1, 0), 0.01f);
    WaveSurface::updateReflections(p + Vector3(300, 400, 0));
    expectNear(WaveSurface::textureCoordinate(40, 90), Vector3(-0.6f, 0.8f, 0), 0.01f);
    expectNear(WaveSurface::textureCoordinate(0, 0),
               reflection(0, 0, p + Vector3(300, 400, 0), WaveSurface::position(0, 0)), 0.01f);
}

TEST_F(WaveSurfaceTest, SobelNormalsUseClampedNeighboursAtTheEdges)
{
    // Height rising by 0.25 a column and 0.125 a row.
    setHeights([](int r, int c) { return 3800 + 0.25f * c + 0.125f * r; });
    const Vector3 camera(-2000, 4500, 0);
    WaveSurface::updateReflections(camera);
    struct Case {
        int row, column;
        float nx, nz;
    } cases[] = {
        {50, 50, -8 * 0.25f, -8 * 0.125f},  // inside: the full Sobel step of two cells
        {0, 50, -8 * 0.25f, -4 * 0.125f},   // first row: the row before is row 0 itself
        {127, 50, -8 * 0.25f, -4 * 0.125f}, {50, 0, -4 * 0.25f, -8 * 0.125f},
        {0, 127, -4 * 0.25f, -4 * 0.125f},  // a corner clamps both ways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        expectNear(WaveSurface::textureCoordinate(c.row, c.column),
                   reflection(c.nx, c.nz, camera, WaveSurface::position(c.row, c.column)), 0.01f);
    }
}
