// Checks the one singularity rule of every inversion: |determinant| <= EPSILON gives the identity.
#include "TestSupport.h"
#include "math/Matrices.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
using testsupport::kLooseTolerance;
using testsupport::matrix4FromRows;
using testsupport::product;

// Every matrix below is built so that its (or its tested block's) determinant is exactly d.
struct BoundaryCase
{
    std::string name;
    // Placed in the matrices as a single element whose cofactor is 1, so no rounding can push it
    // across the threshold.
    float determinant;
    // Whether the inversion must fall back to the identity for this determinant.
    bool singular;
    friend void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }
};

class SingularityTest : public testing::TestWithParam<BoundaryCase>
{
protected:
    float d() const { return GetParam().determinant; }
    bool singular() const { return GetParam().singular; }
};

TEST_P(SingularityTest, Matrix2InvertsOnlyOutsideEpsilon)
{
    const Matrix2 original(d(), 0, 3, 1);
    // An assertion that ends the test: if the determinant were off by a single rounding, the
    // boundary cases would no longer test the boundary.
    ASSERT_EQ(original.getDeterminant(), d());
    Matrix2 inverse = original;
    inverse.invert();
    if (singular())
    {
        // The zero tolerance asks for the identity exactly.
        EXPECT_MAT2_NEAR(inverse, Matrix2(), 0.0f);
    }
    else
    {
        // Just outside the threshold the inverse has elements of the order of 1 / d, so the
        // product is compared with a tolerance.
        EXPECT_MAT2_NEAR(product(original, inverse), Matrix2(), kLooseTolerance);
    }
}

// Upper triangular with ones on the diagonal after the first element.
TEST_P(SingularityTest, Matrix3InvertsOnlyOutsideEpsilon)
{
    const Matrix3 original(d(), 0, 0, 2, 1, 0, -1, 3, 1);
    ASSERT_EQ(original.getDeterminant(), d());
    Matrix3 inverse = original;
    inverse.invert();
    if (singular())
    {
        EXPECT_MAT3_NEAR(inverse, Matrix3(), 0.0f);
    }
    else
    {
        EXPECT_MAT3_NEAR(product(original, inverse), Matrix3(), kLooseTolerance);
    }
}

TEST_P(SingularityTest, InvertGeneralInvertsOnlyOutsideEpsilon)
{
    // Expanding along the first column leaves d times the lower 3x3 block's determinant, 1 * (1 *
    // 2.5 - 3 * 0.5) = 1. The 0.5 in the bottom row rules out the affine form.
    const Matrix4 original =
        matrix4FromRows({{d(), 0, 0, 0}, {0, 1, 2, -1}, {0, 0, 1, 3}, {0, 0, 0.5f, 2.5f}});
    ASSERT_EQ(original.getDeterminant(), d());
    Matrix4 inverse = original;
    inverse.invertGeneral();
    if (singular())
    {
        EXPECT_MAT4_EQ(inverse, Matrix4());
    }
    else
    {
        EXPECT_MAT4_NEAR(original * inverse, Matrix4(), kLooseTolerance);
    }
}

// The complement S of the upper-left block is the lower-right block itself here (C = 0).
TEST_P(SingularityTest, InvertProjectiveInvertsOnlyWhenTheComplementIsOutsideEpsilon)
{
    // The upper-left block is the identity, and the complement [d 3; 0 1] has determinant d. A
    // singular complement replaces the whole matrix, so the translation of 5 disappears too.
    const Matrix4 original =
        matrix4FromRows({{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, d(), 3}, {0, 0, 0, 1}});
    Matrix4 inverse = original;
    inverse.invertProjective();
    if (singular())
    {
        EXPECT_MAT4_EQ(inverse, Matrix4());
    }
    else
    {
        EXPECT_MAT4_NEAR(original * inverse, Matrix4(), kLooseTolerance);
    }
}

// Only the 3x3 part is replaced; the translation is still negated through it.
TEST_P(SingularityTest, InvertAffineReplacesOnlyASingularLinearPart)
{
    const Matrix4 original =
        matrix4FromRows({{d(), 2, -1, 1}, {0, 1, 3, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}});
    Matrix4 inverse = original;
    inverse.invertAffine();
    if (singular())
    {
        // The linear part became the identity, so the translation (1, 2, 3) is merely negated.
        // Unlike in the other inversions, the result here is not the full identity.
        EXPECT_MAT4_EQ(
            inverse, matrix4FromRows({{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {0, 0, 0, 1}}));
    }
    else
    {
        EXPECT_MAT4_NEAR(original * inverse, Matrix4(), kLooseTolerance);
    }
}

// EPSILON itself counts as singular, and the negative cases show that the magnitude is compared.
// Every case runs through all five inversion tests.
INSTANTIATE_TEST_SUITE_P(AroundEpsilon, SingularityTest,
                         testing::Values(BoundaryCase{"Zero", 0, true},
                                         BoundaryCase{"HalfEpsilon", EPSILON / 2, true},
                                         BoundaryCase{"ExactlyEpsilon", EPSILON, true},
                                         BoundaryCase{"MinusEpsilon", -EPSILON, true},
                                         BoundaryCase{"TwiceEpsilon", 2 * EPSILON, false},
                                         BoundaryCase{"MinusTwiceEpsilon", -2 * EPSILON, false}),
                         [](const testing::TestParamInfo<BoundaryCase>& info)
                         { return info.param.name; });

// A comparison with NaN is false, so |NaN| <= EPSILON does not select the identity and the
// division goes ahead. Element 0 would be 1 in the identity, so NaN there proves that the fallback
// was not taken.
TEST(SingularityNaNTest, ANaNDeterminantIsNotSingularSoNaNPropagates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix2 m2(nan, 0, 0, 1);
    Matrix3 m3(1, 0, 0, 0, nan, 0, 0, 0, 1);
    Matrix4 m4;
    m4[5] = nan;
    m4[15] = 2;
    m2.invert();
    m3.invert();
    m4.invertGeneral();
    EXPECT_TRUE(std::isnan(m2[0]));
    EXPECT_TRUE(std::isnan(m3[0]));
    EXPECT_TRUE(std::isnan(m4[0]));
}
} // namespace
