// GradientNoise: the tables' use of the random generator, zeros on the lattice, unit
// gradients, the 256-cell period, and the value range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "scene/gradient_noise.h"

TEST(GradientNoise, TablesTakeTheFirstRandomNumbersInAFixedCount)
{
    // Per entry one 1D, two 2D and three 3D values, then one draw per shuffle step: the
    // particles that draw next see the same numbers whatever the tables hold.
    std::srand(1);
    GradientNoise::init();
    const int next = std::rand();
    std::srand(1);
    for (int i = 0; i < 4096 * 6 + 4095; ++i)
        (void)std::rand();
    EXPECT_EQ(std::rand(), next);

    const float a = GradientNoise::noise(0.3f, 1.7f, -2.2f);
    std::srand(1);
    GradientNoise::init();
    EXPECT_EQ(GradientNoise::noise(0.3f, 1.7f, -2.2f), a);
}

TEST(GradientNoise, ZeroOnTheLatticeWithUnitGradients)
{
    std::srand(1);
    GradientNoise::init();
    const float lattice[][3] = {{0, 0, 0}, {1, 2, 3}, {-5, 7, 100}, {255, 256, -256}, {-4000, 12, 1}};
    // Exact in float next to 4096, and small enough that the neighbours' weights (3e²) hardly count.
    const float e = 1.0f / 1024;
    for (const auto& p : lattice) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << ", " << p[2]);
        EXPECT_EQ(GradientNoise::noise(p[0], p[1], p[2]), 0.0f);
        // Next to a lattice point the noise is the dot product with that point's gradient.
        const float gx = GradientNoise::noise(p[0] + e, p[1], p[2]) / e;
        const float gy = GradientNoise::noise(p[0], p[1] + e, p[2]) / e;
        const float gz = GradientNoise::noise(p[0], p[1], p[2] + e) / e;
        EXPECT_NEAR(std::sqrt(gx * gx + gy * gy + gz * gz), 1.0f, 0.01f);
    }
}

TEST(GradientNoise, RepeatsEvery256CellsAndStaysInRange)
{
    std::srand(1);
    GradientNoise::init();
    float lo = 0, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = i * 0.173f - 300, y = i * 0.0131f, z = i * 0.0524f - 50;
        const float v = GradientNoise::noise(x, y, z);
        EXPECT_NEAR(GradientNoise::noise(x + 256, y - 512, z + 256), v, 5e-3f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
}
