// Shared tolerances and vector/matrix comparisons for the unit tests, with readable failures.
#pragma once

#include "math/Matrices.h"
#include "math/Vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport
{
// A few units in the last place of values near 1 after a handful of float operations.
constexpr float kFloatTolerance = 1e-6f;
// Products, inversions and trigonometry chained together, for values near 1.
constexpr float kLooseTolerance = 1e-5f;
// Angles in degrees out of single-precision arcsine and arctangent.
constexpr float kAngleTolerance = 1e-3f;

// Written row by row as on paper, stored column-major.
inline Matrix4 matrix4FromRows(const float (&rows)[4][4])
{
    Matrix4 m;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[4 * c + r] = rows[r][c];
        }
    }
    return m;
}

// Plain row-times-column products, for checking inverses of the matrices without operator*.
template <int N, typename Matrix> Matrix squareProduct(const Matrix& a, const Matrix& b)
{
    Matrix p;
    for (int c = 0; c < N; ++c)
    {
        for (int r = 0; r < N; ++r)
        {
            float sum = 0;
            for (int k = 0; k < N; ++k)
            {
                sum += a[N * k + r] * b[N * c + k];
            }
            p[N * c + r] = sum;
        }
    }
    return p;
}

// Seeded random matrices with elements in [-2, 2] and |determinant| of at least minDeterminant,
// so the inverse is well conditioned; the same seed always gives the same matrices.
template <typename Matrix, int N>
std::vector<Matrix> randomInvertibleMatrices(unsigned seed, int count, float minDeterminant)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> element(-2, 2);
    std::vector<Matrix> matrices;
    while (static_cast<int>(matrices.size()) < count)
    {
        Matrix m;
        for (int i = 0; i < N * N; ++i)
        {
            m[i] = element(random);
        }
        if (std::fabs(m.getDeterminant()) >= minDeterminant)
        {
            matrices.push_back(m);
        }
    }
    return matrices;
}

inline Matrix2 product(const Matrix2& a, const Matrix2& b)
{
    return squareProduct<2>(a, b);
}
inline Matrix3 product(const Matrix3& a, const Matrix3& b)
{
    return squareProduct<3>(a, b);
}

inline std::string describe(const Vector3& v)
{
    std::ostringstream out;
    out.precision(9);
    out << v;
    return out.str();
}

// Rows of a column-major NxN matrix, one per line, with enough digits to see the last bit.
template <int N, typename Matrix> std::string describe(const Matrix& m)
{
    std::ostringstream out;
    out.precision(9);
    for (int r = 0; r < N; ++r)
    {
        out << "\n  [";
        for (int c = 0; c < N; ++c)
        {
            out << (c ? ", " : "") << m[N * c + r];
        }
        out << "]";
    }
    return out.str();
}

// NaN is never near anything, so a NaN element always fails.
inline bool near(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

inline testing::AssertionResult vec3Near(const char* actualExpr, const char* expectedExpr,
                                         const char* toleranceExpr, const Vector3& actual,
                                         const Vector3& expected, float tolerance)
{
    if (near(actual.x, expected.x, tolerance) && near(actual.y, expected.y, tolerance) &&
        near(actual.z, expected.z, tolerance))
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << actualExpr << " is " << describe(actual) << ", expected " << expectedExpr << " = "
           << describe(expected) << " within " << toleranceExpr << " = " << tolerance;
}

inline testing::AssertionResult vec3AllNaN(const char* expr, const Vector3& v)
{
    if (std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z))
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << expr << " is " << describe(v) << ", expected all NaN";
}

template <int N, typename Matrix>
testing::AssertionResult matrixNear(const char* actualExpr, const char* expectedExpr,
                                    const char* toleranceExpr, const Matrix& actual,
                                    const Matrix& expected, float tolerance)
{
    for (int i = 0; i < N * N; ++i)
    {
        if (!near(actual[i], expected[i], tolerance))
        {
            return testing::AssertionFailure()
                   << actualExpr << " differs from " << expectedExpr << " at element " << i
                   << " by more than " << toleranceExpr << " = " << tolerance
                   << "; actual:" << describe<N>(actual) << "\nexpected:" << describe<N>(expected);
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult mat2Near(const char* a, const char* b, const char* t,
                                         const Matrix2& actual, const Matrix2& expected,
                                         float tolerance)
{
    return matrixNear<2>(a, b, t, actual, expected, tolerance);
}

inline testing::AssertionResult mat3Near(const char* a, const char* b, const char* t,
                                         const Matrix3& actual, const Matrix3& expected,
                                         float tolerance)
{
    return matrixNear<3>(a, b, t, actual, expected, tolerance);
}

inline testing::AssertionResult mat4Near(const char* a, const char* b, const char* t,
                                         const Matrix4& actual, const Matrix4& expected,
                                         float tolerance)
{
    return matrixNear<4>(a, b, t, actual, expected, tolerance);
}
} // namespace testsupport

// A tolerance of 0 asks for exact equality (where -0 equals 0).
#define EXPECT_VEC3_NEAR(actual, expected, tolerance)                                              \
    EXPECT_PRED_FORMAT3(::testsupport::vec3Near, actual, expected, tolerance)
#define EXPECT_VEC3_EQ(actual, expected) EXPECT_VEC3_NEAR(actual, expected, 0.0f)
#define EXPECT_VEC3_ALL_NAN(v) EXPECT_PRED_FORMAT1(::testsupport::vec3AllNaN, v)
#define EXPECT_MAT2_NEAR(actual, expected, tolerance)                                              \
    EXPECT_PRED_FORMAT3(::testsupport::mat2Near, actual, expected, tolerance)
#define EXPECT_MAT3_NEAR(actual, expected, tolerance)                                              \
    EXPECT_PRED_FORMAT3(::testsupport::mat3Near, actual, expected, tolerance)
#define EXPECT_MAT4_NEAR(actual, expected, tolerance)                                              \
    EXPECT_PRED_FORMAT3(::testsupport::mat4Near, actual, expected, tolerance)
#define EXPECT_MAT4_EQ(actual, expected) EXPECT_MAT4_NEAR(actual, expected, 0.0f)
