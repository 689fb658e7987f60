// Vector and matrix math: the fast inverse square root's accuracy, the rotation and
// projection builders' elements, post-translation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "framework/vector_math.h"

// Checks the vector, plane and matrix helpers against values worked out by hand. Matrix4 is read
// through a flat index in column order, so the element at row r and column c is m[4 * c + r] and a
// translation sits in elements 12 to 14. Comparisons are exact where the inputs keep float
// arithmetic exact, and carry a tolerance where roots, sines or long sums round. Each test builds
// its own values, so they share no state.
TEST(VectorMath, FastNormalizeAndLengthWithinTwoTenthsOfAPercent)
{
    // The 3-4-5 triangle gives a true length of 5 and unit components 0.6 and 0.8. The bounds are
    // relative: 5 * 0.002 allows an error of 0.01 in the length.
    Vector3 v(3, 4, 0);
    EXPECT_NEAR(v.fastLength(), 5.0f, 5.0f * 0.002f);
    v.fastNormalize();
    EXPECT_NEAR(v.x, 0.6f, 0.6f * 0.002f);
    EXPECT_NEAR(v.y, 0.8f, 0.8f * 0.002f);
    EXPECT_EQ(v.z, 0.0f);
}

TEST(VectorMath, FastNormalizeKeepsZeroVectorZero)
{
    Vector3 zero(0, 0, 0);
    // Dividing by a zero length would turn the components into NaN, which compares unequal to zero
    // and would fail the next check.
    zero.fastNormalize();
    EXPECT_EQ(zero, Vector3(0, 0, 0));
    EXPECT_EQ(Vector3(0, 0, 0).fastLength(), 0.0f);
}

TEST(VectorMath, CrossDotAndDivision)
{
    EXPECT_EQ(cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    const Vector3 half = Vector3(2, 4, 8) / 2.0f;
    EXPECT_EQ(half, Vector3(1, 2, 4));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
}

TEST(VectorMath, Vector4FromThreeComponentsHasAlphaOneAndInterpolates)
{
    const Vector4 a(1, 0, 0), b(0, 1, 0);
    EXPECT_EQ(a.w, 1.0f);
    // The weights add up to 1, so w stays 0.75 + 0.25 = 1 and blending two opaque colours stays
    // opaque.
    const Vector4 mid = a * 0.75f + b * 0.25f;
    EXPECT_FLOAT_EQ(mid.x, 0.75f);
    EXPECT_FLOAT_EQ(mid.y, 0.25f);
    EXPECT_FLOAT_EQ(mid.w, 1.0f);
}

TEST(VectorMath, PlaneFromThreePointsIsUnitAndSigned)
{
    // All three points have y = 2. The last check takes the absolute value because the side the
    // normal faces depends on the order of the points: y = 5 is 3 away, with either sign.
    const Plane p = Plane::fromPoints(Vector3(0, 2, 0), Vector3(0, 2, 1), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(p.normal.length(), 1.0f);
    EXPECT_FLOAT_EQ(p.distance(Vector3(5, 2, 5)), 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(p.distance(Vector3(0, 5, 0))), 3.0f);
}

TEST(VectorMath, RotationOfZeroAnglesIsIdentity)
{
    const Matrix4 r = Matrix4::rotation(0, 0, 0);
    const Matrix4 id = Matrix4::identity();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(r[i], id[i]) << i;
}

TEST(VectorMath, YawRotationElements)
{
    const float b = 0.7f;
    const Matrix4 r = Matrix4::rotation(0, b, 0);
    // The signs of elements 2 and 8 fix the direction of the turn; exchanging them would give the
    // transpose, which is the opposite rotation.
    EXPECT_FLOAT_EQ(r[2], std::sin(b));
    EXPECT_FLOAT_EQ(r[8], -std::sin(b));
    EXPECT_FLOAT_EQ(r[0], std::cos(b));
    EXPECT_FLOAT_EQ(r[10], std::cos(b));
}

TEST(VectorMath, RotationEqualsRzRxRyOfNegatedYaw)
{
    // Compare against the product Rz(c)·Rx(a)·Ry(−b) built by hand.
    const float a = 0.3f, b = -1.1f, c = 0.45f;
    auto rx = [](float t) {
        return std::array<float, 9>{1, 0, 0, 0, std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t)};
    };
    auto ry = [](float t) {
        return std::array<float, 9>{std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t)};
    };
    auto rz = [](float t) {
        return std::array<float, 9>{std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t), 0, 0, 0, 1};
    };
    auto mul = [](const std::array<float, 9>& p, const std::array<float, 9>& q) {
        // The braces zero the array, which the += below relies on.
        std::array<float, 9> o{};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                for (int k = 0; k < 3; ++k)
                    o[3 * r + col] += p[3 * r + k] * q[3 * k + col];
        return o;
    };
    // With column vectors the rightmost factor acts first, so a point is turned by yaw, then
    // pitch, then roll.
    const auto expected = mul(mul(rz(c), rx(a)), ry(-b));
    const Matrix4 m = Matrix4::rotation(a, b, c);
    // The hand-built product is stored row by row and Matrix4 column by column, hence the two
    // different index formulas.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(m[4 * col + r], expected[3 * r + col], 1e-6) << r << "," << col;
}

TEST(VectorMath, ViewDirectionMatchesCameraConvention)
{
    // The camera looks along (−sin yaw·cos pitch, −sin pitch, cos yaw·cos pitch): row 2 of
    // the view matrix built from the negated angles.
    const float pitch = 0.4f, yaw = 1.2f;
    const Matrix4 v = Matrix4::rotation(-pitch, -yaw, 0);
    EXPECT_NEAR(v[2], -std::sin(yaw) * std::cos(pitch), 1e-6);
    EXPECT_NEAR(v[6], -std::sin(pitch), 1e-6);
    EXPECT_NEAR(v[10], std::cos(yaw) * std::cos(pitch), 1e-6);
    EXPECT_NEAR(v[0], std::cos(yaw), 1e-6);  // right vector with zero roll
    EXPECT_NEAR(v[8], std::sin(yaw), 1e-6);
}

TEST(VectorMath, PerspectiveMapsNearAndFarToMinusOneAndOne)
{
    const Matrix4 p = Matrix4::perspective(3.14159265f / 2, 0.75f, 1, 14000);
    // Depth is clip z divided by clip w for a point on the axis. With p[11] = 1 and p[15] = 0, w
    // equals z, so visible points lie at positive z.
    auto depth = [&](float z) { return (p[10] * z + p[14]) / (p[11] * z + p[15]); };
    EXPECT_NEAR(depth(1), -1.0f, 1e-5);
    EXPECT_NEAR(depth(14000), 1.0f, 1e-5);
    // Half of the 90 degree angle has a cotangent of 1, which is the x scale; y is divided by the
    // 0.75 ratio and becomes 1.333.
    EXPECT_NEAR(p[0], 1.0f, 1e-6);
    EXPECT_NEAR(p[5], 1.0f / 0.75f, 1e-5);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_EQ(p[11], 1.0f);
}

TEST(VectorMath, PostTranslateOnIdentity)
{
    Matrix4 m = Matrix4::identity();
    m.postTranslate(Vector3(1, -2, 3));
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], -2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(VectorMath, PostTranslateAppliesRotationToTheOffset)
{
    // M·T(v) moves the point −v to the origin of eye space.
    Matrix4 m = Matrix4::rotation(0.2f, 0.9f, -0.3f);
    const Vector3 camera(10, 20, 30);
    m.postTranslate(-camera);
    for (int row = 0; row < 3; ++row) {
        // Row by row this is R * camera plus the translation, which must be -(R * camera). Adding
        // the offset without rotating it first would leave a remainder here.
        const float eye = m[row] * camera.x + m[4 + row] * camera.y + m[8 + row] * camera.z + m[12 + row];
        EXPECT_NEAR(eye, 0.0f, 1e-4) << row;
    }
}
