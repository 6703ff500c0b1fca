// Checks Matrix4 inversions, determinant, rotation part and angles against hand values and
// identities.
#include "TestSupport.h"
#include "math/Matrices.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace
{
using testsupport::kAngleTolerance;
using testsupport::kLooseTolerance;
using testsupport::matrix4FromRows;

using Inversion = Matrix4& (Matrix4::*)();

// The inversion methods overwrite their object, so they run on a copy and shared constants such as
// denseA stay intact. Passing the method as a member pointer lets one test body cover all of them.
Matrix4 inverted(const Matrix4& m, Inversion method)
{
    Matrix4 copy = m;
    (copy.*method)();
    return copy;
}

// Unit lower times unit upper triangular integer matrices: determinant 1, integer inverse, and a
// bottom row that is not (0, 0, 0, 1).
const Matrix4 unimodular =
    matrix4FromRows({{1, 1, 0, 2}, {2, 3, -1, 4}, {-1, 2, -2, 1}, {0, 1, -3, -5}});
// The entries are integers and the determinant is 1, so the tests can demand equality. First row
// times first column: 1 * 12 + 1 * -43 + 0 * -41 + 2 * 16 = 1.
const Matrix4 unimodularInverse =
    matrix4FromRows({{12, -5, 1, 1}, {-43, 19, -5, -3}, {-41, 18, -5, -3}, {16, -7, 2, 1}});

const Matrix4 denseA = matrix4FromRows({{1, 2, 0, -1}, {3, -1, 2, 0}, {0, 1, 1, 4}, {2, 0, -3, 1}});
const Matrix4 denseB = matrix4FromRows({{2, 0, 1, 1}, {-1, 3, 0, 2}, {4, 1, -2, 0}, {0, 2, 1, 3}});

// The frustum left -1, right 2, bottom -0.5, top 1.5, near 1, far 100.
const Matrix4 perspective = matrix4FromRows({{2.0f / 3, 0, 1.0f / 3, 0},
                                             {0, 1, 0.5f, 0},
                                             {0, 0, -101.0f / 99, -200.0f / 99},
                                             {0, 0, -1, 0}});

// The axis has length 1, since 0.36 + 0.64 = 1, and only rotations and a translation are applied.
// That keeps the upper-left part a rotation, which invertEuclidean needs.
Matrix4 rigid()
{
    Matrix4 m;
    m.rotate(70, 0.6f, 0, 0.8f).rotateZ(30).translate(1, 2, 3);
    return m;
}

Matrix4 affine()
{
    Matrix4 m;
    m.scale(2, -0.5f, 3).rotateX(40).translate(-4, 0.5f, 2);
    // Element 4 is the first row of the second column, so the bottom row stays (0, 0, 0, 1) and
    // the matrix still qualifies for invertAffine.
    m[4] += 0.7f; // a shear, so the linear part is no rotation
    return m;
}

// The nine values come in as arguments, so the identity it is called on adds nothing to the
// result.
TEST(Matrix4DeterminantTest, CofactorOfHandValues)
{
    EXPECT_EQ(Matrix4().getCofactor(2, 3, 5, 7, 11, 13, 17, 19, 23), -78.0f);
}

TEST(Matrix4DeterminantTest, DeterminantOfHandMatrices)
{
    EXPECT_EQ(Matrix4().getDeterminant(), 1.0f);
    EXPECT_EQ(Matrix4().scale(2, 3, 4).getDeterminant(), 24.0f);
    EXPECT_EQ(denseA.getDeterminant(), -140.0f);
    EXPECT_EQ(unimodular.getDeterminant(), 1.0f);
}

// Small integer entries keep every product and sum exact in float, so equality holds here. With
// fractional entries the two sides could differ by rounding.
TEST(Matrix4DeterminantTest, DeterminantOfAProductIsTheProductOfDeterminants)
{
    EXPECT_EQ((denseA * denseB).getDeterminant(),
              denseA.getDeterminant() * denseB.getDeterminant());
}

TEST(Matrix4DeterminantTest, GetDeterminantLeavesTheMatrixUnchanged)
{
    const Matrix4 m = denseA;
    m.getDeterminant();
    EXPECT_MAT4_EQ(m, denseA);
}

TEST(Matrix4InvertGeneralTest, InvertsAnIntegerMatrixExactly)
{
    EXPECT_MAT4_EQ(inverted(unimodular, &Matrix4::invertGeneral), unimodularInverse);
}

// The upper-left block (1, 1), (2, 3) has determinant 1. Eliminating it turns the lower-right
// block into (1, 3), (-2, -5), also with determinant 1, whose inverse (-5, -3), (2, 1) is the
// lower-right corner of the answer. Both blocks must be invertible for this method.
TEST(Matrix4InvertProjectiveTest, InvertsAnIntegerMatrixWithInvertibleBlocksExactly)
{
    EXPECT_MAT4_EQ(inverted(unimodular, &Matrix4::invertProjective), unimodularInverse);
}

TEST(Matrix4InvertProjectiveTest, InvertsAPerspectiveProjection)
{
    const Matrix4 inverse = inverted(perspective, &Matrix4::invertProjective);
    EXPECT_MAT4_NEAR(perspective * inverse, Matrix4(), kLooseTolerance);
    EXPECT_MAT4_NEAR(inverse, inverted(perspective, &Matrix4::invertGeneral), kLooseTolerance);
}

// A permutation swapping coordinates 0 with 2 and 1 with 3 is its own inverse, but its
// upper-left block is zero: the identity stands in for that block's inverse, unannounced.
TEST(Matrix4InvertProjectiveTest, ASingularUpperLeftBlockGivesNoInverse)
{
    // With the identity standing in for the zero block, the lower-right block becomes 0 - I = -I,
    // its own inverse. That is where the two -1 entries in the result come from; a true inverse
    // has zeros there.
    const Matrix4 swap = matrix4FromRows({{0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}});
    EXPECT_MAT4_EQ(inverted(swap, &Matrix4::invertProjective),
                   matrix4FromRows({{0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, -1, 0}, {0, 1, 0, -1}}));
}

// A quarter turn about Z followed by the translation (1, 2, 3).
TEST(Matrix4InvertEuclideanTest, TransposesTheRotationAndTurnsBackTheTranslation)
{
    // The new translation is minus the transposed rotation times the old one: the transpose takes
    // (1, 2, 3) to (2, -1, 3), so the last column is (-2, 1, -3).
    const Matrix4 m = matrix4FromRows({{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}});
    EXPECT_MAT4_EQ(inverted(m, &Matrix4::invertEuclidean),
                   matrix4FromRows({{0, 1, 0, -2}, {-1, 0, 0, 1}, {0, 0, 1, -3}, {0, 0, 0, 1}}));
}

TEST(Matrix4InvertEuclideanTest, AgreesWithTheGeneralInverseOnARotationAndTranslation)
{
    Matrix4 m;
    m.rotateZ(30).translate(1, 2, 3);
    EXPECT_MAT4_NEAR(inverted(m, &Matrix4::invertEuclidean), inverted(m, &Matrix4::invertGeneral),
                     kLooseTolerance);
}

// A diagonal matrix is its own transpose, so the scale factors come back unchanged and the
// translation is -(2, 3, 4). The caller must know that the part is a rotation, because nothing is
// checked or reported.
TEST(Matrix4InvertEuclideanTest, TrustsThatThePartIsARotation)
{
    const Matrix4 m = matrix4FromRows({{2, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, 4, 1}, {0, 0, 0, 1}});
    EXPECT_MAT4_EQ(inverted(m, &Matrix4::invertEuclidean),
                   matrix4FromRows({{2, 0, 0, -2}, {0, 3, 0, -3}, {0, 0, 4, -4}, {0, 0, 0, 1}}));
}

// The bottom row is taken to be (0, 0, 0, 1) whatever it holds, and left as it is.
TEST(Matrix4InvertAffineTest, InvertsAScaleAndTranslationExactlyAndLeavesTheBottomRow)
{
    // The scales are powers of two, so their reciprocals are exact: the translation is -1/2, -2/4
    // and -3/8. Running with 2 in the corner shows that the value takes no part in the result; the
    // trace tells which pass failed.
    for (float w : {1.0f, 2.0f})
    {
        SCOPED_TRACE(w);
        const Matrix4 m = matrix4FromRows({{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, w}});
        EXPECT_MAT4_EQ(inverted(m, &Matrix4::invertAffine),
                       matrix4FromRows({{0.5f, 0, 0, -0.5f},
                                        {0, 0.25f, 0, -0.5f},
                                        {0, 0, 0.125f, -0.375f},
                                        {0, 0, 0, w}}));
    }
}

TEST(Matrix4InvertAffineTest, ASingularLinearPartBecomesTheIdentityAndTheTranslationIsNegated)
{
    // The second row is twice the first, so the linear part has determinant 0. With the identity
    // in its place, the translation (1, 2, 3) simply changes sign.
    const Matrix4 m = matrix4FromRows({{1, 2, 3, 1}, {2, 4, 6, 2}, {0, 1, 5, 3}, {0, 0, 0, 1}});
    EXPECT_MAT4_EQ(inverted(m, &Matrix4::invertAffine),
                   matrix4FromRows({{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {0, 0, 0, 1}}));
}

// The linear part is zero, so the two methods differ in plain sight: invertAffine gives the
// identity with the translation negated, invertGeneral the identity alone.
struct DispatchCase
{
    std::string name;
    float bottomRow[4];
    bool affine;
    friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix4InvertDispatchTest : public testing::TestWithParam<DispatchCase>
{
};

// The comparison is exact: the floats on either side of 1, or 1e-30 in place of a zero, send the
// matrix to the general method, while negative zeros count as zeros. A matrix whose bottom row has
// picked up rounding error therefore loses the affine path.
TEST_P(Matrix4InvertDispatchTest, ChoosesAffineOnlyForAnExactBottomRowOfZerosAndOne)
{
    const float* w = GetParam().bottomRow;
    const Matrix4 m =
        matrix4FromRows({{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}, {w[0], w[1], w[2], w[3]}});
    Matrix4 result = m;
    result.invert();
    const Inversion expected = GetParam().affine ? &Matrix4::invertAffine : &Matrix4::invertGeneral;
    EXPECT_MAT4_EQ(result, inverted(m, expected));
    // This guards the test itself. If both methods gave the same result, the comparison above
    // would pass whichever was chosen; element 12 is -1 for the affine method and 0 for the
    // general one.
    EXPECT_EQ(result[12], GetParam().affine ? -1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    BottomRows, Matrix4InvertDispatchTest,
    testing::Values(DispatchCase{"ZerosAndOne", {0, 0, 0, 1}, true},
                    DispatchCase{"NegativeZeros", {-0.0f, -0.0f, -0.0f, 1}, true},
                    DispatchCase{"LastJustAboveOne", {0, 0, 0, 1.0000001f}, false},
                    DispatchCase{"LastJustBelowOne", {0, 0, 0, 0.99999994f}, false},
                    DispatchCase{"TinyFirst", {1e-30f, 0, 0, 1}, false},
                    DispatchCase{"Projective", {0, 0, -1, 0}, false}),
    [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

// Equality without tolerance is fair because both sides run the same arithmetic on the same input;
// a different method could differ in the last bits.
TEST(Matrix4InvertTest, UsesTheAffineMethodOnAnAffineMatrix)
{
    EXPECT_MAT4_EQ(inverted(affine(), &Matrix4::invert),
                   inverted(affine(), &Matrix4::invertAffine));
}

TEST(Matrix4InvertTest, UsesTheGeneralMethodOtherwise)
{
    EXPECT_MAT4_EQ(inverted(perspective, &Matrix4::invert),
                   inverted(perspective, &Matrix4::invertGeneral));
}

// Each method on the kind of matrix it serves: M * M^-1 = I, M^-1 * M = I and (M^-1)^-1 = M.
struct InverseCase
{
    std::string name;
    Inversion method;
    Matrix4 matrix;
    friend void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix4InverseIdentityTest : public testing::TestWithParam<InverseCase>
{
};

TEST_P(Matrix4InverseIdentityTest, TheInverseUndoesTheMatrixOnBothSides)
{
    const Matrix4& m = GetParam().matrix;
    const Matrix4 inverse = inverted(m, GetParam().method);
    EXPECT_MAT4_NEAR(m * inverse, Matrix4(), 1e-4f);
    EXPECT_MAT4_NEAR(inverse * m, Matrix4(), 1e-4f);
    // The same method runs again on its own result, so that result has to be of the kind the
    // method accepts: the inverse of a rigid matrix is rigid, and that of an affine one affine.
    EXPECT_MAT4_NEAR(inverted(inverse, GetParam().method), m, 1e-4f);
}

// Pairings must respect each method's precondition. For example, affine() carries scale and shear,
// so it can't go with invertEuclidean, and the dense matrices can't go with invertAffine because
// of their bottom rows.
INSTANTIATE_TEST_SUITE_P(
    SuitableMatrices, Matrix4InverseIdentityTest,
    testing::Values(InverseCase{"GeneralDenseA", &Matrix4::invertGeneral, denseA},
                    InverseCase{"GeneralDenseB", &Matrix4::invertGeneral, denseB},
                    InverseCase{"GeneralPerspective", &Matrix4::invertGeneral, perspective},
                    InverseCase{"GeneralRigid", &Matrix4::invertGeneral, rigid()},
                    InverseCase{"AffineAffine", &Matrix4::invertAffine, affine()},
                    InverseCase{"AffineRigid", &Matrix4::invertAffine, rigid()},
                    InverseCase{"EuclideanRigid", &Matrix4::invertEuclidean, rigid()},
                    InverseCase{"ProjectivePerspective", &Matrix4::invertProjective, perspective},
                    InverseCase{"ProjectiveDenseA", &Matrix4::invertProjective, denseA},
                    InverseCase{"ProjectiveDenseB", &Matrix4::invertProjective, denseB},
                    InverseCase{"InvertAffine", &Matrix4::invert, affine()},
                    InverseCase{"InvertDenseA", &Matrix4::invert, denseA}),
    [](const testing::TestParamInfo<InverseCase>& info) { return info.param.name; });

TEST(Matrix4InvertGeneralTest, UndoesRandomMatricesOnBothSides)
{
    for (const Matrix4& m : testsupport::randomInvertibleMatrices<Matrix4, 4>(4, 100, 1))
    {
        const Matrix4 inverse = inverted(m, &Matrix4::invertGeneral);
        EXPECT_MAT4_NEAR(m * inverse, Matrix4(), 1e-4f);
        EXPECT_MAT4_NEAR(inverse * m, Matrix4(), 1e-4f);
    }
}

TEST(Matrix4AngleTest, ReturnsTheAnglesOfTheRotationsThatBuiltIt)
{
    Matrix4 m;
    m.rotateZ(30).rotateY(20).rotateX(10).translate(7, 8, 9);
    EXPECT_VEC3_NEAR(m.getAngle(), Vector3(10, 20, 30), kAngleTolerance);
}

// At yaw +-90 pitch and roll turn about the same axis: roll comes back as 0 and pitch carries
// the whole turn, which has to rebuild the rotation on either side of the lock. Pitches past 90
// are included: on this branch nothing folds.
class GimbalLockTest : public testing::TestWithParam<std::tuple<float, float, float>>
{
};

// The vector holds (pitch, yaw, roll), the layout getAngle returns, so its result can be passed
// straight back to rebuild the matrix.
Matrix4 rotation(const Vector3& angles)
{
    return Matrix4().rotateZ(angles.z).rotateY(angles.y).rotateX(angles.x);
}

TEST_P(GimbalLockTest, BothClassesReturnAnglesThatRebuildTheRotation)
{
    // The tuple starts with yaw, while the vector takes pitch first, hence the reordering in the
    // calls below.
    const auto [yaw, pitch, roll] = GetParam();
    const Matrix3 built = rotation({pitch, yaw, roll}).getRotationMatrix();
    const Vector3 fromMatrix4 = rotation({pitch, yaw, roll}).translate(1, 2, 3).getAngle();
    const Vector3 fromMatrix3 = built.getAngle();
    for (const Vector3& angles : {fromMatrix4, fromMatrix3})
    {
        EXPECT_EQ(angles.z, 0.0f);
        EXPECT_NEAR(angles.y, yaw, kAngleTolerance);
        // The matrices are compared, not the pitches, since the merged turn can wrap: at yaw 90,
        // pitch 160 and roll 80 add up to 240, which is the same turn as -120.
        EXPECT_MAT3_NEAR(rotation(angles).getRotationMatrix(), built, kLooseTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(YawPlusAndMinusNinety, GimbalLockTest,
                         testing::Combine(testing::Values(90.0f, -90.0f),
                                          testing::Values(-70.0f, 0.0f, 25.0f, 160.0f),
                                          testing::Values(-45.0f, 0.0f, 15.0f, 80.0f)));

// Element 8 holds the sine of yaw here, as element 6 does in Matrix3. The rest is the identity, so
// element 0 is 1 and the regular branch is taken.
TEST(Matrix4AngleTest, YawIsNaNWhenItsSineTermExceedsOne)
{
    Matrix4 m;
    m[8] = 1.5f;
    EXPECT_TRUE(std::isnan(m.getAngle().y));
}

TEST(Matrix4RotationMatrixTest, TakesTheUpperLeftPartInStorageOrder)
{
    // Each element equals its index, so the expected values show directly which are taken: 3, 7
    // and 11 from the bottom row and 12 to 15 from the last column are left out.
    const Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_MAT3_NEAR(m.getRotationMatrix(), Matrix3(0, 1, 2, 4, 5, 6, 8, 9, 10), 0.0f);
}

TEST(Matrix4RotationMatrixTest, IgnoresTheTranslation)
{
    Matrix4 moved;
    // Translating first means that the rotation also turns the translation. The upper-left part
    // must still match exactly, because the last column never feeds into it.
    moved.translate(1, 2, 3).rotateX(40);
    Matrix4 turned;
    turned.rotateX(40);
    EXPECT_MAT3_NEAR(moved.getRotationMatrix(), turned.getRotationMatrix(), 0.0f);
}
} // namespace
