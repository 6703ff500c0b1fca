// Checks Matrix4 storage, products and in-place transforms against hand values and identities.
#include "TestSupport.h"
#include "math/Matrices.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace
{
using testsupport::kFloatTolerance;
using testsupport::kLooseTolerance;
using testsupport::matrix4FromRows;

// Storage is column-major, so column c starts at m[4 * c] and its fourth element, the bottom
// row's, is left out. Columns 0 to 2 are the images of the x, y and z axes.
Vector3 column(const Matrix4& m, int c)
{
    return {m[4 * c], m[4 * c + 1], m[4 * c + 2]};
}

// Integer-valued, so every product of them is exact in single precision.
const Matrix4 denseA = matrix4FromRows({{1, 2, 0, -1}, {3, -1, 2, 0}, {0, 1, 1, 4}, {2, 0, -3, 1}});
const Matrix4 denseB = matrix4FromRows({{2, 0, 1, 1}, {-1, 3, 0, 2}, {4, 1, -2, 0}, {0, 2, 1, 3}});
const Matrix4 denseC = matrix4FromRows({{0, 1, 5, 2}, {1, 0, -1, 3}, {2, 2, 0, 1}, {-2, 1, 1, 0}});

TEST(Matrix4StorageTest, DefaultConstructedIsTheIdentityInColumnMajorOrder)
{
    const Matrix4 m;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m.data()[i], identity[i]) << "element " << i;
    }
}

// Each element holds its own index, so a misplaced one shows where it came from. Index 13 is 4 * 3
// + 1, the y translation, and the write through the subscript must reach the array that data()
// exposes.
TEST(Matrix4StorageTest, ElementConstructorAndSubscriptUseStorageOrder)
{
    Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m[i], static_cast<float>(i));
    }
    m[13] = -7;
    EXPECT_EQ(m.data()[13], -7.0f);
}

TEST(Matrix4ProductTest, ProductOfHandMatricesMultipliesRowsByColumns)
{
    const Matrix4 shear = matrix4FromRows({{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 3}, {0, 0, 0, 1}});
    const Matrix4 turn = matrix4FromRows({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}});
    // Row 0 of shear, (1, 2, 0, 0), times column 0 of turn, (0, 1, 0, 0), gives 2. Swapping the
    // operands changes the result: the element in row 2, column 3 is 3 here but 2 * 3 = 6 below.
    EXPECT_MAT4_EQ(shear * turn,
                   matrix4FromRows({{2, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 2, 3}, {0, 0, 0, 1}}));
    EXPECT_MAT4_EQ(turn * shear,
                   matrix4FromRows({{0, -1, 0, 0}, {1, 2, 0, 0}, {0, 0, 2, 6}, {0, 0, 0, 1}}));
}

TEST(Matrix4ProductTest, ProductOfDenseHandMatrices)
{
    // Worked element: row 3 of denseA, (2, 0, -3, 1), times column 2 of denseB, (1, 0, -2, 1), is
    // 2 + 6 + 1 = 9.
    EXPECT_MAT4_EQ(
        denseA * denseB,
        matrix4FromRows({{0, 4, 0, 2}, {15, -1, -1, 1}, {3, 12, 2, 14}, {-8, -1, 9, 5}}));
}

TEST(Matrix4ProductTest, IdentityIsNeutralOnBothSides)
{
    EXPECT_MAT4_EQ(Matrix4() * denseA, denseA);
    EXPECT_MAT4_EQ(denseA * Matrix4(), denseA);
}

TEST(Matrix4ProductTest, ProductIsAssociative)
{
    EXPECT_MAT4_EQ((denseA * denseB) * denseC, denseA * (denseB * denseC));
}

TEST(Matrix4ProductTest, TransposeOfAProductIsTheProductOfTheTransposesReversed)
{
    // transpose() changes its object, so the constant operands are copied before they are
    // transposed.
    Matrix4 product = denseA * denseB;
    Matrix4 a = denseA;
    Matrix4 b = denseB;
    EXPECT_MAT4_EQ(product.transpose(), b.transpose() * a.transpose());
}

TEST(Matrix4ProductTest, ProductTransformsPointsByTheRightOperandFirst)
{
    Matrix4 move;
    move.translate(1, 2, 3);
    Matrix4 grow;
    grow.scale(2, 3, 4);
    const Vector3 p(1, 1, 1);
    // Here p is scaled to (2, 3, 4) and then moved to (3, 5, 7). In the next line it is moved to
    // (2, 3, 4) first and then scaled to (4, 9, 16).
    EXPECT_VEC3_EQ((move * grow) * p, Vector3(3, 5, 7));
    EXPECT_VEC3_EQ((grow * move) * p, Vector3(4, 9, 16));
}

TEST(Matrix4ProductTest, PointProductOfHandValues)
{
    const Matrix4 m = matrix4FromRows({{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}, {1, 1, 1, 1}});
    // The point counts as having w = 1, so the last column is added once: 1 - 2 + 6 + 10 = 15. The
    // bottom row would give w = 3, and the result is not divided by it.
    EXPECT_VEC3_EQ(m * Vector3(1, -1, 2), Vector3(15, 31, 47));
}

TEST(Matrix4ProductTest, PointProductIgnoresTheBottomRow)
{
    // For the origin this bottom row gives w = 0, so a perspective division would leave no finite
    // result. The expected point is just the translation.
    const Matrix4 m = matrix4FromRows({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 1, 0}});
    EXPECT_VEC3_EQ(m * Vector3(0, 0, 0), Vector3(1, 2, 3));
}

TEST(Matrix4TransposeTest, MovesEachRowIntoTheMatchingColumn)
{
    const Matrix4 original(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Matrix4 m = original;
    m.transpose();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Row r of column c is stored at 4 * c + r. After the transpose it must hold what was
            // in row c of column r, stored at 4 * r + c.
            EXPECT_EQ(m[4 * c + r], original[4 * r + c]) << "row " << r << ", column " << c;
        }
    }
}

TEST(Matrix4TransposeTest, TransposingTwiceRestoresTheMatrix)
{
    Matrix4 m = denseA;
    EXPECT_MAT4_EQ(m.transpose().transpose(), denseA);
}

TEST(Matrix4TranslateTest, OnTheIdentitySetsOnlyTheTranslation)
{
    Matrix4 m;
    m.translate(1, 2, 3);
    EXPECT_MAT4_EQ(m, matrix4FromRows({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}));
}

// A translation applied from the left adds t times the bottom row to each upper row. With (0, 0,
// 0, 2) at the bottom only the last column moves, and by twice the offset: 10 + 1 * 2 = 12, 20 + 2
// * 2 = 24, 30 + 3 * 2 = 36.
TEST(Matrix4TranslateTest, IsWeightedByEachColumnsBottomRowElement)
{
    const Matrix4 original =
        matrix4FromRows({{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}, {0, 0, 0, 2}});
    Matrix4 m = original;
    m.translate(1, 2, 3);
    EXPECT_MAT4_EQ(m, matrix4FromRows({{1, 2, 3, 12}, {4, 5, 6, 24}, {7, 8, 9, 36}, {0, 0, 0, 2}}));
}

TEST(Matrix4TranslateTest, VectorFormMatchesTheFloatForm)
{
    Matrix4 byFloats = denseA;
    Matrix4 byVector = denseA;
    EXPECT_MAT4_EQ(byVector.translate(Vector3(1, -2, 3)), byFloats.translate(1, -2, 3));
}

// The scale acts after what the matrix already does, so it multiplies whole rows: the translation
// (1, 1, 1) becomes (2, 3, 4), and the 3 in row 2 becomes 12.
TEST(Matrix4ScaleTest, ScalesRowsIncludingTheTranslation)
{
    Matrix4 m = matrix4FromRows({{1, 2, 0, 1}, {0, 1, 0, 1}, {3, 0, 1, 1}, {0, 0, 0, 1}});
    m.scale(2, 3, 4);
    EXPECT_MAT4_EQ(m, matrix4FromRows({{2, 4, 0, 2}, {0, 3, 0, 3}, {12, 0, 4, 4}, {0, 0, 0, 1}}));
}

TEST(Matrix4ScaleTest, OneFactorScalesAllThreeRowsAlike)
{
    Matrix4 uniform = denseA;
    Matrix4 perAxis = denseA;
    EXPECT_MAT4_EQ(uniform.scale(3), perAxis.scale(3, 3, 3));
}

// Every in-place transform T applied to M must give T * M, T being the transform of the identity.
struct LeftMultiplyCase
{
    // Becomes the last part of the generated test name, so it must be unique in the suite and made
    // of letters and digits.
    std::string name;
    // Takes the matrix by reference and changes it in place, so the same call can run on the
    // identity and on any other matrix.
    std::function<void(Matrix4&)> apply;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
    // otherwise dump the object's bytes.
    friend void PrintTo(const LeftMultiplyCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix4LeftMultiplyTest : public testing::TestWithParam<LeftMultiplyCase>
{
};

TEST_P(Matrix4LeftMultiplyTest, InPlaceTransformEqualsTheElementaryTransformTimesTheMatrix)
{
    // A bottom row other than (0, 0, 0, 1) shows the translation's weighting by w.
    const Matrix4 original = matrix4FromRows(
        {{0.5f, -1, 2, 3}, {1.5f, 0.25f, -2, 1}, {-1, 2, 0.75f, -4}, {0.5f, 0, -1, 2}});
    // Applying the transform to the identity yields T itself. For translate(1, -2, 3), row 0 of T
    // * original is (0.5, -1, 2, 3) plus once the bottom row (0.5, 0, -1, 2), which is (1, -1, 1,
    // 5).
    Matrix4 elementary;
    GetParam().apply(elementary);
    Matrix4 m = original;
    GetParam().apply(m);
    EXPECT_MAT4_NEAR(m, elementary * original, kLooseTolerance);
}

// Only rows 0 to 2 change: the bottom row comes back bit for bit, a signed zero and infinities
// included, which a bottom element taken into the arithmetic (0 * infinity is NaN) would break.
TEST_P(Matrix4LeftMultiplyTest, LeavesTheBottomRowBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The infinities may spread into rows 0 to 2, for a translation adds multiples of this row to
    // them. That is why the test looks at the bottom row alone.
    const float bottomRow[4] = {-0.0f, inf, -inf, 2};
    Matrix4 m = matrix4FromRows({{0.5f, -1, 2, 3},
                                 {1.5f, 0.25f, -2, 1},
                                 {-1, 2, 0.75f, -4},
                                 {bottomRow[0], bottomRow[1], bottomRow[2], bottomRow[3]}});
    GetParam().apply(m);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(m[4 * c + 3], bottomRow[c]) << "column " << c;
        // -0.0f compares equal to 0.0f, so the check above can't tell whether column 0 kept its
        // sign.
        EXPECT_EQ(std::signbit(m[4 * c + 3]), std::signbit(bottomRow[c])) << "column " << c;
    }
}

// Each case runs through both tests of the suite. The axis (1, 2, 2) / 3 has length 1, while (0,
// 0, 2) has length 2: the rule T * M must hold even where T is no pure rotation. A new in-place
// transform gets both checks by adding a case here.
INSTANTIATE_TEST_SUITE_P(
    EveryTransform, Matrix4LeftMultiplyTest,
    testing::Values(
        LeftMultiplyCase{"translate", [](Matrix4& m) { m.translate(1, -2, 3); }},
        LeftMultiplyCase{"translateVector", [](Matrix4& m) { m.translate(Vector3(-4, 0.5f, 2)); }},
        LeftMultiplyCase{"scale", [](Matrix4& m) { m.scale(2, -3, 0.5f); }},
        LeftMultiplyCase{"scaleUniform", [](Matrix4& m) { m.scale(3); }},
        LeftMultiplyCase{"rotateUnitAxis",
                         [](Matrix4& m) { m.rotate(30, 1.0f / 3, 2.0f / 3, 2.0f / 3); }},
        LeftMultiplyCase{"rotateLongAxis", [](Matrix4& m) { m.rotate(40, Vector3(0, 0, 2)); }},
        LeftMultiplyCase{"rotateX", [](Matrix4& m) { m.rotateX(25); }},
        LeftMultiplyCase{"rotateY", [](Matrix4& m) { m.rotateY(-70); }},
        LeftMultiplyCase{"rotateZ", [](Matrix4& m) { m.rotateZ(135); }}),
    [](const testing::TestParamInfo<LeftMultiplyCase>& info) { return info.param.name; });

TEST(Matrix4RotateTest, RotateZByNinetyTurnsXIntoYWithRoundingLeftInTheZeros)
{
    Matrix4 m;
    m.rotateZ(90);
    EXPECT_VEC3_NEAR(column(m, 0), Vector3(0, 1, 0), kFloatTolerance);
    EXPECT_VEC3_NEAR(column(m, 1), Vector3(-1, 0, 0), kFloatTolerance);
    // The converted angle is not exactly pi/2 in single precision.
    EXPECT_NE(m[0], 0.0f);
    EXPECT_NE(m[5], 0.0f);
}

// The rotation by 30 degrees about each axis, written out with c = cos 30 and s = sin 30.
struct AxisRotationCase
{
    std::string name;
    std::function<void(Matrix4&)> elementary;
    // Passed to the general rotate(), which uses the axis as given, so it must have length 1 for
    // the hand matrix to apply.
    Vector3 axis;
    Matrix4 expected;

    friend void PrintTo(const AxisRotationCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix4AxisRotationTest : public testing::TestWithParam<AxisRotationCase>
{
};

// The float for cos 30 = sqrt(3) / 2. The tests compare with a tolerance because the matrices
// compute their own cosine and sine from degrees.
constexpr float c30 = 0.8660254f;
constexpr float s30 = 0.5f;

TEST_P(Matrix4AxisRotationTest, ElementaryRotationMatchesTheHandMatrix)
{
    Matrix4 m;
    GetParam().elementary(m);
    EXPECT_MAT4_NEAR(m, GetParam().expected, kFloatTolerance);
}

// The general axis form must agree with the elementary rotation, so both are held to the same
// expected matrix.
TEST_P(Matrix4AxisRotationTest, RotationAboutTheUnitAxisMatchesTheHandMatrix)
{
    Matrix4 m;
    m.rotate(30, GetParam().axis);
    EXPECT_MAT4_NEAR(m, GetParam().expected, kFloatTolerance);
}

// The sines in the Y matrix have the opposite signs to the other two because a turn about y
// carries z toward x: (0, 0, 1) goes to (s30, 0, c30).
INSTANTIATE_TEST_SUITE_P(
    ThirtyDegrees, Matrix4AxisRotationTest,
    testing::Values(
        AxisRotationCase{
            "X", [](Matrix4& m) { m.rotateX(30); }, Vector3(1, 0, 0),
            matrix4FromRows({{1, 0, 0, 0}, {0, c30, -s30, 0}, {0, s30, c30, 0}, {0, 0, 0, 1}})},
        AxisRotationCase{
            "Y", [](Matrix4& m) { m.rotateY(30); }, Vector3(0, 1, 0),
            matrix4FromRows({{c30, 0, s30, 0}, {0, 1, 0, 0}, {-s30, 0, c30, 0}, {0, 0, 0, 1}})},
        AxisRotationCase{
            "Z", [](Matrix4& m) { m.rotateZ(30); }, Vector3(0, 0, 1),
            matrix4FromRows({{c30, -s30, 0, 0}, {s30, c30, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}})}),
    [](const testing::TestParamInfo<AxisRotationCase>& info) { return info.param.name; });

// The three checks follow the cycle y to z, z to x, x to y. A sine of the wrong sign in one of the
// rotations would send its point to the opposite side, such as (-1, 0, 0) for Y.
TEST(Matrix4RotateTest, PositiveAnglesTurnCounterClockwiseSeenFromThePositiveAxis)
{
    Matrix4 aboutX, aboutY, aboutZ;
    aboutX.rotateX(90);
    aboutY.rotateY(90);
    aboutZ.rotateZ(90);
    EXPECT_VEC3_NEAR(aboutX * Vector3(0, 1, 0), Vector3(0, 0, 1), kFloatTolerance);
    EXPECT_VEC3_NEAR(aboutY * Vector3(0, 0, 1), Vector3(1, 0, 0), kFloatTolerance);
    EXPECT_VEC3_NEAR(aboutZ * Vector3(1, 0, 0), Vector3(0, 1, 0), kFloatTolerance);
}

// An axis of length 2 gives no rotation: column 0 becomes (c30, 1, 0), about 1.32 long, and the z
// axis is stretched to 4 - 3 * 0.866 = 1.40. Callers must pass a unit axis if they want lengths
// kept.
TEST(Matrix4RotateTest, AxisIsUsedWithoutNormalisation)
{
    Matrix4 m;
    m.rotate(30, 0, 0, 2);
    // With t = 1 - c: t*z*z + c = 4 - 3c, and s*z = 2s.
    EXPECT_VEC3_NEAR(column(m, 0), Vector3(c30, 2 * s30, 0), kFloatTolerance);
    EXPECT_NEAR(m[10], 4 - 3 * c30, kFloatTolerance);
}

// The parameter is the angle in degrees and the axis, which must have unit length for the checks
// below to hold.
class Matrix4UnitAxisRotationTest : public testing::TestWithParam<std::pair<float, Vector3>>
{
};

TEST_P(Matrix4UnitAxisRotationTest, GivesOrthonormalRightHandedColumnsAndKeepsTheAxis)
{
    const float angle = GetParam().first;
    const Vector3 axis = GetParam().second;
    Matrix4 m;
    m.rotate(angle, axis);
    const Vector3 x = column(m, 0), y = column(m, 1), z = column(m, 2);
    EXPECT_NEAR(x.length(), 1, kFloatTolerance);
    EXPECT_NEAR(y.length(), 1, kFloatTolerance);
    EXPECT_NEAR(x.dot(y), 0, kFloatTolerance);
    // With x and y of unit length and square to each other, this one check also fixes the length
    // and direction of z. A reflection would give -z and fail.
    EXPECT_VEC3_NEAR(x.cross(y), z, kFloatTolerance);
    // Points on the axis of a rotation do not move.
    EXPECT_VEC3_NEAR(m * axis, axis, kFloatTolerance);
}

// The axes are unit vectors by construction, for example (2, 3, 6) / 7 since 4 + 9 + 36 = 49. The
// angles include a negative one and one beyond 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    AnglesAndAxes, Matrix4UnitAxisRotationTest,
    testing::Values(std::make_pair(30.0f, Vector3(1.0f / 3, 2.0f / 3, 2.0f / 3)),
                    std::make_pair(-110.0f, Vector3(0.6f, 0, 0.8f)),
                    std::make_pair(270.0f, Vector3(0, -1, 0)),
                    std::make_pair(45.0f, Vector3(2.0f / 7, 3.0f / 7, 6.0f / 7))));

// Each chained call multiplies from the left. The origin is unmoved by the turn and then shifted
// to (1, 0, 0). The other way round it is shifted first, and the quarter turn about y carries (1,
// 0, 0) to (0, 0, -1).
TEST(Matrix4TransformOrderTest, TheLaterCallActsLast)
{
    Matrix4 turnThenMove;
    turnThenMove.rotateY(90).translate(1, 0, 0);
    Matrix4 moveThenTurn;
    moveThenTurn.translate(1, 0, 0).rotateY(90);
    EXPECT_VEC3_NEAR(turnThenMove * Vector3(0, 0, 0), Vector3(1, 0, 0), kFloatTolerance);
    EXPECT_VEC3_NEAR(moveThenTurn * Vector3(0, 0, 0), Vector3(0, 0, -1), kFloatTolerance);
}

// The direction (0, 0, 1) becomes the z column, and (0, 1, 0) x (0, 0, 1) = (1, 0, 0) the x
// column, so the axes are the identity's own, with no rounding.
TEST(Matrix4LookAtTest, TowardPositiveZFromTheIdentityLeavesTheIdentity)
{
    Matrix4 m;
    EXPECT_MAT4_EQ(m.lookAt(Vector3(0, 0, 5)), Matrix4());
}

TEST(Matrix4LookAtTest, AimsFromTheMatrixPositionAndKeepsIt)
{
    Matrix4 m;
    // lookAt() takes the viewing position from the matrix's translation, so translate() has to
    // come first. Here the direction is (4, 6, 3) - (1, 2, 3) = (3, 4, 0).
    m.translate(1, 2, 3).lookAt(Vector3(4, 6, 3));
    // Direction (3, 4, 0) / 5; left = (0, 1, 0) x direction; up = direction x left.
    EXPECT_VEC3_NEAR(column(m, 0), Vector3(0, 0, -1), kFloatTolerance);
    EXPECT_VEC3_NEAR(column(m, 1), Vector3(-0.8f, 0.6f, 0), kFloatTolerance);
    EXPECT_VEC3_NEAR(column(m, 2), Vector3(0.6f, 0.8f, 0), kFloatTolerance);
    // The point one unit along local z lies one unit from the position toward the target: (1, 2,
    // 3) + (0.6, 0.8, 0).
    EXPECT_VEC3_NEAR(m * Vector3(0, 0, 1), Vector3(1.6f, 2.8f, 3), kFloatTolerance);
}

// With (0, 1, 0) as the up vector the cross product would be zero for a vertical direction.
// Looking up takes (0, 0, -1) and looking down (0, 0, 1) in its place, so the first column is (1,
// 0, 0) both times.
TEST(Matrix4LookAtTest, StraightUpAndDownUseTheZAxisAsUp)
{
    Matrix4 up;
    up.lookAt(Vector3(0, 5, 0));
    EXPECT_MAT4_EQ(up, matrix4FromRows({{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}));
    Matrix4 down;
    down.lookAt(Vector3(0, -5, 0));
    EXPECT_MAT4_EQ(down,
                   matrix4FromRows({{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}));
}

// Targets at distance 1 keep their x and z exactly through normalisation, so the threshold is
// hit exactly; the first column tells which up vector was used.
struct VerticalThresholdCase
{
    std::string name;
    Vector3 target;
    // Column 0 after lookAt(), the normalised cross product of the chosen up vector and the
    // direction.
    Vector3 expectedLeft;

    friend void PrintTo(const VerticalThresholdCase& c, std::ostream* os) { *os << c.name; }
};

class Matrix4LookAtThresholdTest : public testing::TestWithParam<VerticalThresholdCase>
{
};

TEST_P(Matrix4LookAtThresholdTest, VerticalBranchIsTakenOnlyStrictlyBelowEpsilon)
{
    Matrix4 m;
    m.lookAt(GetParam().target);
    EXPECT_VEC3_NEAR(column(m, 0), GetParam().expectedLeft, kFloatTolerance);
}

// The largest float below EPSILON, one representable step away, so the cases on either side of the
// threshold are as close as floats allow.
const float justBelowEpsilon = std::nextafter(EPSILON, 0.0f);

// Both |x| and |z| must be below EPSILON for the vertical branch. At (EPSILON, 1, 0) the usual up
// vector gives (0, 0, -EPSILON), normalised to (0, 0, -1). One step lower, (0, 0, -1) x (e, 1, 0)
// = (1, -e, 0), with e for justBelowEpsilon.
INSTANTIATE_TEST_SUITE_P(
    UpAndDown, Matrix4LookAtThresholdTest,
    testing::Values(
        VerticalThresholdCase{"UpXJustBelow", Vector3(justBelowEpsilon, 1, 0),
                              Vector3(1, -justBelowEpsilon, 0)},
        VerticalThresholdCase{"UpXAtEpsilon", Vector3(EPSILON, 1, 0), Vector3(0, 0, -1)},
        VerticalThresholdCase{"UpZJustBelow", Vector3(0, 1, -justBelowEpsilon), Vector3(1, 0, 0)},
        VerticalThresholdCase{"UpZAtEpsilon", Vector3(0, 1, -EPSILON), Vector3(-1, 0, 0)},
        VerticalThresholdCase{"DownXJustBelow", Vector3(justBelowEpsilon, -1, 0),
                              Vector3(1, justBelowEpsilon, 0)},
        VerticalThresholdCase{"DownXAtEpsilon", Vector3(EPSILON, -1, 0), Vector3(0, 0, -1)}),
    [](const testing::TestParamInfo<VerticalThresholdCase>& info) { return info.param.name; });

class Matrix4LookAtOrientationTest : public testing::TestWithParam<Vector3>
{
};

TEST_P(Matrix4LookAtOrientationTest, GivesAnOrthonormalRightHandedFrameFacingTheTarget)
{
    const Vector3 position(1, -2, 0.5f);
    Matrix4 m;
    m.translate(position).lookAt(GetParam());
    const Vector3 x = column(m, 0), y = column(m, 1), z = column(m, 2);
    EXPECT_NEAR(x.length(), 1, kFloatTolerance);
    EXPECT_NEAR(y.length(), 1, kFloatTolerance);
    EXPECT_NEAR(x.dot(y), 0, kFloatTolerance);
    EXPECT_VEC3_NEAR(x.cross(y), z, kFloatTolerance);
    // The expected direction is worked out apart from the matrix. The target itself may be at any
    // distance, since only the unit vector toward it counts.
    Vector3 toward = GetParam() - position;
    toward.normalize();
    EXPECT_VEC3_NEAR(m * Vector3(0, 0, 1), position + toward, kFloatTolerance);
}

// From the position (1, -2, 0.5) the second target is straight up and the third straight down,
// which covers the vertical branch. The fourth lies level along negative x.
INSTANTIATE_TEST_SUITE_P(Targets, Matrix4LookAtOrientationTest,
                         testing::Values(Vector3(4, 2, -3), Vector3(1, 8, 0.5f),
                                         Vector3(1, -9, 0.5f), Vector3(-6, -2, 0.5f),
                                         Vector3(1.5f, 3, 7)));

// The direction is the zero vector, and normalising it gives NaN in all three axes. The position
// is the translation as stored, not divided by the 3 in the corner: otherwise the target (4, 5, 6)
// would not coincide with it.
TEST(Matrix4LookAtTest, TowardItsOwnPositionGivesNaNAxesAndKeepsTheRest)
{
    const Matrix4 original =
        matrix4FromRows({{1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}, {0.5f, 0.25f, 2, 3}});
    Matrix4 m = original;
    m.lookAt(Vector3(4, 5, 6));
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_VEC3_ALL_NAN(column(m, c));
    }
    // The bottom row and the translation: lookAt() writes only the nine elements of the axes.
    for (int i : {3, 7, 11, 12, 13, 14, 15})
    {
        EXPECT_EQ(m[i], original[i]) << "element " << i;
    }
}

TEST(Matrix4LookAtTest, FloatFormsMatchTheVectorForms)
{
    // lookAt() changes its matrix, so each of the four calls needs a fresh one with the same
    // start.
    Matrix4 a, b, c, d;
    a.translate(1, 2, 3);
    b.translate(1, 2, 3);
    c.translate(1, 2, 3);
    d.translate(1, 2, 3);
    EXPECT_MAT4_EQ(a.lookAt(-4, 5, 2), b.lookAt(Vector3(-4, 5, 2)));
    EXPECT_MAT4_EQ(c.lookAt(-4, 5, 2, 0.5f, 1, 0),
                   d.lookAt(Vector3(-4, 5, 2), Vector3(0.5f, 1, 0)));
}

// Left is up x direction = (1, 0, 0) x (0, 0, 1) = (0, -1, 0), the first column. Direction x left
// then gives back (1, 0, 0) as the second column.
TEST(Matrix4LookAtWithUpTest, UsesTheGivenUpVector)
{
    Matrix4 m;
    m.lookAt(Vector3(0, 0, 5), Vector3(1, 0, 0));
    EXPECT_MAT4_EQ(m, matrix4FromRows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
}

TEST(Matrix4LookAtWithUpTest, NormalisesTheUpAxisForASlantedUpVector)
{
    Matrix4 m;
    // This up vector is neither of unit length nor square to the direction (0.6, 0, 0.8). Their
    // cross product is (1.6, 0.6, -1.2), about 2.09 long, so the side axes come out with unit
    // length only if it is normalised.
    m.lookAt(Vector3(3, 0, 4), Vector3(0, 2, 1));
    const Vector3 x = column(m, 0), y = column(m, 1), z = column(m, 2);
    EXPECT_VEC3_NEAR(z, Vector3(0.6f, 0, 0.8f), kFloatTolerance);
    EXPECT_NEAR(y.length(), 1, kFloatTolerance);
    EXPECT_VEC3_NEAR(x.cross(y), z, kFloatTolerance);
}

// The form with an explicit up vector has no vertical fallback: up x direction is zero, and
// normalising it gives NaN, which carries over into the second column. The z column comes from the
// direction alone and stays valid.
TEST(Matrix4LookAtWithUpTest, AnUpVectorParallelToTheDirectionGivesNaNSideAxes)
{
    Matrix4 m;
    m.lookAt(Vector3(0, 5, 0), Vector3(0, 1, 0));
    EXPECT_VEC3_ALL_NAN(column(m, 0));
    EXPECT_VEC3_ALL_NAN(column(m, 1));
    EXPECT_VEC3_EQ(column(m, 2), Vector3(0, 1, 0));
}
} // namespace
