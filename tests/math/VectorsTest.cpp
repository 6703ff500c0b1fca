// Checks the vector arithmetic, the NaN it lets through and its stream form, against hand values.
#include "math/Vectors.h"

#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace
{
// A new stream for each call, so the text shows the default format and no settings carry over
// between tests.
std::string streamed(const Vector3& v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

TEST(Vector3Test, DefaultConstructedIsTheZeroVector)
{
    EXPECT_VEC3_EQ(Vector3(), Vector3(0, 0, 0));
}

TEST(Vector3Test, IsExactlyThreeConsecutiveFloats)
{
    // Two vectors, because padding after z would show only in the step to the next element:
    // floats[3] must be the second vector's x, 4.
    const Vector3 points[2] = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    const float* floats = &points[0].x;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(floats[i], static_cast<float>(i + 1));
    }
}

TEST(Vector3Test, SumDifferenceAndScalarProductWorkComponentwise)
{
    const Vector3 a(1, 2, 3);
    const Vector3 b(0.5f, -4, 10);
    EXPECT_VEC3_EQ(a + b, Vector3(1.5f, -2, 13));
    EXPECT_VEC3_EQ(a - b, Vector3(0.5f, 6, -7));
    EXPECT_VEC3_EQ(a * -2.0f, Vector3(-2, -4, -6));
}

TEST(Vector3Test, QuotientHalvesEachComponent)
{
    EXPECT_VEC3_EQ(Vector3(1, 2, 3) / 2.0f, Vector3(0.5f, 1, 1.5f));
}

// Multiplying by the float nearest 1/7 gives 3.0000002 for 21: only a true division is exact.
TEST(Vector3Test, QuotientDividesEachComponentRatherThanMultiplyingByAReciprocal)
{
    EXPECT_VEC3_EQ(Vector3(21, 42, 49) / 7.0f, Vector3(3, 6, 7));
}

// Division has no guard against zero: 1 / 0 and -1 / 0 give infinities of matching sign, and 0 / 0
// gives NaN.
TEST(Vector3Test, QuotientByZeroGivesNonFiniteComponents)
{
    const Vector3 q = Vector3(1, -1, 0) / 0.0f;
    EXPECT_EQ(q.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(q.y, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(q.z));
}

TEST(Vector3Test, CrossProductIsRightHandedAndOrderMatters)
{
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_VEC3_EQ(x.cross(y), z);
    EXPECT_VEC3_EQ(y.cross(x), Vector3(0, 0, -1));
    EXPECT_VEC3_EQ(y.cross(z), x);
    EXPECT_VEC3_EQ(z.cross(x), y);
}

TEST(Vector3Test, CrossProductIsPerpendicularToBothOperands)
{
    const Vector3 a(1, 2, 3);
    const Vector3 b(-4, 0.5f, 2);
    const Vector3 c = a.cross(b);
    // The first component is 2 * 2 - 3 * 0.5 = 2.5. All values here are exact in binary, so the
    // dot products below cancel to exactly zero: 2.5 - 28 + 25.5 and -10 - 7 + 17.
    EXPECT_VEC3_EQ(c, Vector3(2.5f, -14, 8.5f));
    EXPECT_EQ(c.dot(a), 0.0f);
    EXPECT_EQ(c.dot(b), 0.0f);
}

TEST(Vector3Test, DotProductOfHandValues)
{
    EXPECT_EQ(Vector3(1, 2, 3).dot(Vector3(4, -5, 6)), 12.0f);
}

// 1e8 absorbs a 1 in single precision, so only the left-to-right order keeps the 1.
TEST(Vector3Test, DotProductSumsLeftToRight)
{
    // Left to right, 1e8 - 1e8 + 1 is 1. Adding the last two terms first would lose the 1 and give
    // 0.
    EXPECT_EQ(Vector3(1e8f, -1e8f, 1).dot(Vector3(1, 1, 1)), 1.0f);
}

TEST(Vector3Test, LengthOfThreeZeroFourIsFive)
{
    EXPECT_EQ(Vector3(3, 0, 4).length(), 5.0f);
}

TEST(Vector3Test, NormalizeScalesToUnitLengthInPlace)
{
    Vector3 v(3, 0, 4);
    v.normalize();
    EXPECT_VEC3_NEAR(v, Vector3(0.6f, 0, 0.8f), testsupport::kFloatTolerance);
    EXPECT_NEAR(v.length(), 1.0f, testsupport::kFloatTolerance);
}

// The squared length, 1e-30, is still well inside the range of a float. A cut-off for short
// vectors would leave this one unscaled.
TEST(Vector3Test, NormalizeScalesUpATinyVectorWithoutAThreshold)
{
    Vector3 v(0, 1e-15f, 0);
    v.normalize();
    EXPECT_VEC3_NEAR(v, Vector3(0, 1, 0), testsupport::kFloatTolerance);
}

// The length is 0, so each component becomes 0 / 0. Callers that may hold a zero vector have to
// check before normalising.
TEST(Vector3Test, NormalizingTheZeroVectorGivesNaN)
{
    Vector3 v;
    v.normalize();
    EXPECT_VEC3_ALL_NAN(v);
}

// The two zeros differ in their bits but compare equal, so a bytewise comparison would fail here.
// One float step in z is enough to make vectors unequal, as there is no tolerance.
TEST(Vector3Test, EqualityIsExactAndTreatsNegativeZeroAsZero)
{
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(-0.0f, 0, 0));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, std::nextafter(3.0f, 4.0f)));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, std::nextafter(3.0f, 4.0f)));
}

// Both operators are checked because != must stay the negation of ==, even for NaN.
TEST(Vector3Test, AVectorWithANaNComponentIsNotEqualToItself)
{
    const Vector3 v(1, std::numeric_limits<float>::quiet_NaN(), 3);
    EXPECT_FALSE(v == v);
    EXPECT_TRUE(v != v);
}

TEST(Vector3Test, StreamsAsParenthesisedCommaSeparatedComponentsWithoutALineBreak)
{
    EXPECT_EQ(streamed(Vector3(4, -3, 0)), "(4, -3, 0)");
}

TEST(Vector3Test, StreamsComponentsInTheShorterOfFixedAndScientificNotation)
{
    // The default precision is six significant digits, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(streamed(Vector3(1e-7f, 0.5f, 1234567)), "(1e-07, 0.5, 1.23457e+06)");
}

// The operator must leave the caller's format alone and apply it to all three components. 2.125 is
// exact in binary and lies halfway between two results; it prints as the even one, 2.12.
TEST(Vector3Test, StreamsWithTheStreamsCurrentSettings)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << Vector3(0.5f, -1, 2.125f);
    EXPECT_EQ(out.str(), "(0.50, -1.00, 2.12)");
}

TEST(Vector2Test, HoldsItsTwoFloatsInOrder)
{
    const Vector2 v(1.5f, -2);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
}
} // namespace
