// Checks the 2x2 and 3x3 matrices' inversion, singularity rule and angles against hand values.
#include "TestSupport.h"
#include "math/Matrices.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
using testsupport::kAngleTolerance;
using testsupport::kFloatTolerance;
using testsupport::product;

const float nan = std::numeric_limits<float>::quiet_NaN();

// The calls build Rx * Ry * Rz, so roll acts first on a column vector. The first row is then (cos
// yaw cos roll, -cos yaw sin roll, sin yaw), which is the form the angle tests below rely on.
// Another call order would give a matrix whose angles don't come back.
Matrix3 rotation(float pitch, float yaw, float roll)
{
    return Matrix4().rotateZ(roll).rotateY(yaw).rotateX(pitch).getRotationMatrix();
}

TEST(Matrix2Test, DefaultAndElementConstructorsUseStorageOrder)
{
    EXPECT_MAT2_NEAR(Matrix2(), Matrix2(1, 0, 0, 1), 0.0f);
    const Matrix2 m(1, 2, 3, 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m[i], static_cast<float>(i + 1));
    }
}

TEST(Matrix2Test, TransposeSwapsTheOffDiagonalElements)
{
    Matrix2 m(1, 2, 3, 4);
    EXPECT_MAT2_NEAR(m.transpose(), Matrix2(1, 3, 2, 4), 0.0f);
}

// Storage runs down the columns, so the determinant is 2 * 7 - 3 * 5 = -1. Dividing (7, -3, -5, 2)
// by it gives the expected elements without rounding, which is why the tolerance can be zero.
TEST(Matrix2Test, InvertsAHandMatrixExactly)
{
    Matrix2 m(2, 3, 5, 7);
    EXPECT_EQ(m.getDeterminant(), -1.0f);
    EXPECT_MAT2_NEAR(m.invert(), Matrix2(-7, 3, 5, -2), 0.0f);
}

// The determinant is 1 * 4 - 2 * 2 = 0. The caller gets no error, only an identity that can't be
// told from a genuine inverse.
TEST(Matrix2Test, ASingularMatrixInvertsToTheIdentity)
{
    Matrix2 m(1, 2, 2, 4);
    EXPECT_MAT2_NEAR(m.invert(), Matrix2(), 0.0f);
}

// Comparisons with NaN are false, so a NaN determinant doesn't pass for a small one. Were it
// treated as singular, the identity would come back and hide the bad input behind ordinary ones
// and zeros.
TEST(Matrix2Test, ANaNDeterminantIsNotSingularSoNaNPropagates)
{
    Matrix2 m(nan, 0, 0, 1);
    m.invert();
    EXPECT_TRUE(std::isnan(m[0]));
    EXPECT_TRUE(std::isnan(m[3]));
}

class Matrix2AngleTest : public testing::TestWithParam<float>
{
};

TEST_P(Matrix2AngleTest, AngleOfARotationIsTheAngleThatBuiltIt)
{
    const double radians = GetParam() * 3.14159265358979 / 180;
    // The elements are the first column (cos, sin), then the second (-sin, cos). Angles such as
    // 135 and -170 need the signs of both sine and cosine: 135 has the same tangent as -45, so a
    // plain ratio would return the wrong quadrant.
    const Matrix2 m(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)),
                    static_cast<float>(-std::sin(radians)), static_cast<float>(std::cos(radians)));
    EXPECT_NEAR(m.getAngle(), GetParam(), kAngleTolerance);
}

INSTANTIATE_TEST_SUITE_P(EveryQuadrant, Matrix2AngleTest,
                         testing::Values(60.0f, 0.0f, 135.0f, -90.0f, -170.0f, 179.0f));

TEST(Matrix3Test, DefaultIsTheIdentityAndTransposeSwapsAcrossTheDiagonal)
{
    EXPECT_MAT3_NEAR(Matrix3(), Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0f);
    Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_MAT3_NEAR(m.transpose(), Matrix3(1, 4, 7, 2, 5, 8, 3, 6, 9), 0.0f);
    // The second call restores the original order, which shows that transpose changes the matrix
    // itself and doesn't just return a swapped copy.
    EXPECT_MAT3_NEAR(m.transpose(), Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9), 0.0f);
}

TEST(Matrix3Test, DeterminantOfHandValues)
{
    // Expanded along the first three elements: 2 * (253 - 247) - 3 * (161 - 221) + 5 * (133 - 187)
    // = 12 + 180 - 270 = -78. A determinant is the same for the transpose, so this doesn't depend
    // on storage order.
    EXPECT_EQ(Matrix3(2, 3, 5, 7, 11, 13, 17, 19, 23).getDeterminant(), -78.0f);
    EXPECT_EQ(Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4).getDeterminant(), 24.0f);
}

// Rows (1, 2, 3), (0, 1, 4), (5, 6, 0): determinant 1 and an integer inverse.
TEST(Matrix3Test, InvertsAHandMatrixExactly)
{
    Matrix3 m(1, 0, 5, 2, 1, 6, 3, 4, 0);
    EXPECT_MAT3_NEAR(m.invert(), Matrix3(-24, 20, -5, 18, -15, 4, 5, -4, 1), 0.0f);
}

TEST(Matrix3Test, AMatrixWithTwoEqualColumnsInvertsToTheIdentity)
{
    Matrix3 m(1, 2, 3, 4, 5, 6, 1, 2, 3);
    EXPECT_MAT3_NEAR(m.invert(), Matrix3(), 0.0f);
}

// The NaN sits in the middle, yet element 0 is checked: the bad value spreads through the
// determinant and the cofactors, where the singular fallback would have left a 1.
TEST(Matrix3Test, ANaNDeterminantIsNotSingularSoNaNPropagates)
{
    Matrix3 m(1, 0, 0, 0, nan, 0, 0, 0, 1);
    m.invert();
    EXPECT_TRUE(std::isnan(m[0]));
}

TEST(Matrix3Test, InverseUndoesRandomMatricesOnBothSides)
{
    for (const Matrix3& m : testsupport::randomInvertibleMatrices<Matrix3, 3>(2, 100, 0.5f))
    {
        // invert overwrites its object, so the copy keeps m available for both products.
        Matrix3 inverse = m;
        inverse.invert();
        EXPECT_MAT3_NEAR(product(m, inverse), Matrix3(), 1e-4f);
        EXPECT_MAT3_NEAR(product(inverse, m), Matrix3(), 1e-4f);
    }
}

struct EulerCase
{
    std::string name;
    Vector3 built;    // (pitch, yaw, roll) the rotation is made of
    Vector3 returned; // what getAngle gives for it
    friend void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix3EulerTest : public testing::TestWithParam<EulerCase>
{
};

// A negative cosine term folds yaw: for pitch 120 and yaw -20 it is cos(-20) * cos(120), about
// -0.47, so yaw becomes -180 + 20 = -160. For pitch -150 and yaw 35 it becomes 180 - 35 = 145.
TEST_P(Matrix3EulerTest, GetAngleOfABuiltRotation)
{
    const Vector3 built = GetParam().built;
    EXPECT_VEC3_NEAR(rotation(built.x, built.y, built.z).getAngle(), GetParam().returned,
                     kAngleTolerance);
}

// The translation is added last and must not affect the angles. The comparison has no tolerance
// argument, unlike the one above, so the two classes have to stay in step when either formula
// changes.
TEST_P(Matrix3EulerTest, AgreesWithTheMatrix4ItCameFrom)
{
    const Vector3 built = GetParam().built;
    Matrix4 m;
    m.rotateZ(built.z).rotateY(built.y).rotateX(built.x).translate(4, 5, 6);
    EXPECT_VEC3_EQ(m.getRotationMatrix().getAngle(), m.getAngle());
}

// Within +-90 of pitch and yaw the angles come back. At yaw 90 roll merges into pitch as
// pitch + roll, at yaw -90 as pitch - roll. Past 90 of pitch the negative cosine term folds yaw,
// and the returned triple no longer rebuilds the matrix.
const EulerCase eulerCases[] = {
    {"TenTwentyThirty", {10, 20, 30}, {10, 20, 30}},
    {"NegativeAngles", {-45, -60, -170}, {-45, -60, -170}},
    {"NearlyVertical", {80, -85, 120}, {80, -85, 120}},
    {"NoRotation", {0, 0, 0}, {0, 0, 0}},
    {"YawNinety", {25, 90, 0}, {25, 90, 0}},
    {"YawNinetyWithRoll", {25, 90, 15}, {40, 90, 0}},
    {"YawMinusNinety", {25, -90, 0}, {25, -90, 0}},
    {"YawMinusNinetyWithRoll", {25, -90, 15}, {10, -90, 0}},
    {"RollNinety", {10, 20, 90}, {10, 20, 90}},
    {"RollMinusNinety", {-30, 45, -90}, {-30, 45, -90}},
    {"PitchPastNinetyFoldsYaw", {120, -20, 10}, {120, -160, 10}},
    {"PitchPastMinusNinetyFoldsYaw", {-150, 35, -40}, {-150, 145, -40}},
};

std::string eulerName(const testing::TestParamInfo<EulerCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rotations, Matrix3EulerTest, testing::ValuesIn(eulerCases), eulerName);

// Element 6 is sin(yaw) and element 8 the cosine term; element 0 = 1 keeps the regular branch.
Matrix3 withYawTerms(float sinYaw, float cosineTerm)
{
    return Matrix3(1, 0, 0, 0, 1, 0, sinYaw, 0, cosineTerm);
}

// The arcsine of 0.5 is 30, which folds to 180 - 30 = 150; -30 folds to -180 + 30 = -150. A yaw of
// zero folds to +180, not -180.
TEST(Matrix3AngleTest, ANegativeCosineTermFoldsYawAwayFromZero)
{
    EXPECT_NEAR(withYawTerms(0.5f, -0.5f).getAngle().y, 150, kAngleTolerance);
    EXPECT_NEAR(withYawTerms(-0.5f, -0.5f).getAngle().y, -150, kAngleTolerance);
    EXPECT_EQ(withYawTerms(0, -1).getAngle().y, 180.0f);
}

// Negative zero is not less than zero, so it must not fold; a check of the sign bit would turn
// this 30 into 150.
TEST(Matrix3AngleTest, AZeroOrPositiveCosineTermLeavesYaw)
{
    EXPECT_NEAR(withYawTerms(0.5f, 0).getAngle().y, 30, kAngleTolerance);
    EXPECT_NEAR(withYawTerms(0.5f, -0.0f).getAngle().y, 30, kAngleTolerance);
    EXPECT_NEAR(withYawTerms(-0.5f, 0.5f).getAngle().y, -30, kAngleTolerance);
}

// The arcsine isn't defined outside -1 to 1 and its argument is not clamped, so even the first
// float below -1 gives NaN. Callers must pass a matrix whose sine term has not drifted past one.
TEST(Matrix3AngleTest, YawIsNaNWhenItsSineTermExceedsOne)
{
    EXPECT_TRUE(std::isnan(withYawTerms(1.5f, 1).getAngle().y));
    EXPECT_TRUE(std::isnan(withYawTerms(-1.0000001f, 1).getAngle().y));
}

// Elements 0 and 3 (cos(yaw) cos(roll) and -cos(yaw) sin(roll)) decide the branch. Elements 1
// and 4 give a pitch of 90 on the yaw-90 branch; on the regular branch roll comes from elements 3
// and 0, and pitch from elements 7 and 8 is 0.
struct NearNinetyCase
{
    std::string name;
    float element0;
    float element3;
    Vector3 angles;
    friend void PrintTo(const NearNinetyCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix3NearNinetyTest : public testing::TestWithParam<NearNinetyCase>
{
};

// On the yaw-90 branch pitch is the arctangent of 1 over 0, so 90. Otherwise roll is the
// arctangent of minus element 3 over element 0: EPSILON in element 3 gives -90, and -EPSILON in
// element 0 gives -180, as the negated zero above it is negative.
TEST_P(Matrix3NearNinetyTest, RollIsZeroOnlyWhenBothTermsAreStrictlyInsideEpsilon)
{
    const Matrix3 m(GetParam().element0, 1, 0, GetParam().element3, 0, 0, 0, 0, 1);
    EXPECT_VEC3_NEAR(m.getAngle(), GetParam().angles, kAngleTolerance);
}

// The largest float below EPSILON. Paired with EPSILON itself it pins the comparison as strict,
// which a rounder value such as half of EPSILON could not do.
const float justBelowEpsilon = std::nextafter(EPSILON, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    AroundEpsilon, Matrix3NearNinetyTest,
    testing::Values(NearNinetyCase{"Zero", 0, 0, {90, 0, 0}},
                    NearNinetyCase{"NegativeZero", -0.0f, -0.0f, {90, 0, 0}},
                    NearNinetyCase{"JustInside", justBelowEpsilon, justBelowEpsilon, {90, 0, 0}},
                    NearNinetyCase{
                        "JustInsideNegative", -justBelowEpsilon, -justBelowEpsilon, {90, 0, 0}},
                    NearNinetyCase{"FirstAtEpsilon", EPSILON, 0, {0, 0, 0}},
                    NearNinetyCase{"FirstAtMinusEpsilon", -EPSILON, 0, {0, 0, -180}},
                    NearNinetyCase{"SecondAtEpsilon", 0, EPSILON, {0, 0, -90}},
                    NearNinetyCase{"SecondAtMinusEpsilon", 0, -EPSILON, {0, 0, 90}}),
    [](const testing::TestParamInfo<NearNinetyCase>& info) { return info.param.name; });
} // namespace
