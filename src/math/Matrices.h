// 2x2, 3x3 and 4x4 single-precision matrices.
//
// Conventions, for every class here:
// - storage is column-major: element (row r, column c) of an NxN matrix is element N*c + r,
//   the order the GL takes, so data() goes to glLoadMatrixf / glUniformMatrix4fv unchanged;
// - right-handed; angles are in degrees at every interface;
// - every in-place transform multiplies from the left (M becomes T * M) and returns *this,
//   so calls chain and a later call acts after the earlier ones;
// - a matrix is singular when |determinant| <= EPSILON; inverting it gives the identity.
#pragma once

#include "math/Float4.h"
#include "math/Vectors.h"

constexpr float EPSILON = 0.00001f;
// 3.141593 / 180 and 180 / 3.141593 in single precision, not the floats nearest to pi/180
// and 180/pi: results are defined against these exact values.
constexpr float DEG2RAD = 0.017453294f;
constexpr float RAD2DEG = 57.295773f;

class Matrix2
{
public:
    Matrix2() : elements{1, 0, 0, 1} {}
    Matrix2(float m0, float m1, float m2, float m3) : elements{m0, m1, m2, m3} {}

    float operator[](int index) const { return elements[index]; }
    float& operator[](int index) { return elements[index]; }
    const float* data() const { return elements; }

    Matrix2& transpose();
    float getDeterminant() const;
    Matrix2& invert();
    float getAngle() const;

private:
    float elements[4];
};

class Matrix3
{
public:
    Matrix3() : elements{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
            float m8)
        : elements{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }

    float operator[](int index) const { return elements[index]; }
    float& operator[](int index) { return elements[index]; }
    const float* data() const { return elements; }

    Matrix3& transpose();
    float getDeterminant() const;
    Matrix3& invert();
    // (pitch, yaw, roll) of R = Rx(pitch) * Ry(yaw) * Rz(roll); they rebuild R while |pitch| and
    // |yaw| stay below 90, and at yaw +-90, where roll comes back as 0.
    Vector3 getAngle() const;

private:
    float elements[9];
};

class Matrix4
{
public:
    Matrix4() : elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    Matrix4(float m00, float m01, float m02, float m03, float m04, float m05, float m06, float m07,
            float m08, float m09, float m10, float m11, float m12, float m13, float m14, float m15)
        : elements{m00, m01, m02, m03, m04, m05, m06, m07, m08, m09, m10, m11, m12, m13, m14, m15}
    {
    }

    float operator[](int index) const { return elements[index]; }
    float& operator[](int index) { return elements[index]; }
    const float* data() const { return elements; }

    // Applied to points, (A * B) transforms by B first, then by A.
    Matrix4 operator*(const Matrix4& rhs) const
    {
        Matrix4 product;
        // A whole result column from one read of the right-hand column lets the compiler
        // broadcast each of its four elements over a column of this matrix.
        for (int c = 0; c < 4; ++c)
        {
            const float* b = rhs.elements + 4 * c;
            const float b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
            float* column = product.elements + 4 * c;
            for (int r = 0; r < 4; ++r)
            {
                column[r] = elements[r] * b0 + elements[4 + r] * b1 + elements[8 + r] * b2 +
                            elements[12 + r] * b3;
            }
        }
        return product;
    }
    // rhs as a point (w = 1); the bottom row is ignored and nothing is divided by w.
    Vector3 operator*(const Vector3& rhs) const
    {
        const float* e = elements;
        return {e[0] * rhs.x + e[4] * rhs.y + e[8] * rhs.z + e[12],
                e[1] * rhs.x + e[5] * rhs.y + e[9] * rhs.z + e[13],
                e[2] * rhs.x + e[6] * rhs.y + e[10] * rhs.z + e[14]};
    }

    Matrix4& transpose();
    Matrix4& translate(float x, float y, float z);
    Matrix4& translate(const Vector3& v);
    Matrix4& scale(float x, float y, float z);
    Matrix4& scale(float s);
    Matrix4& rotate(float angle, float x, float y, float z);
    Matrix4& rotate(float angle, const Vector3& axis);
    Matrix4& rotateX(float angle);
    Matrix4& rotateY(float angle);
    Matrix4& rotateZ(float angle);
    // Orients the local Z axis from the matrix's position towards target (an object's
    // orientation, not a camera's view matrix).
    Matrix4& lookAt(const Vector3& target);
    Matrix4& lookAt(float tx, float ty, float tz);
    Matrix4& lookAt(const Vector3& target, const Vector3& up);
    Matrix4& lookAt(float tx, float ty, float tz, float ux, float uy, float uz);

    // invertAffine when the bottom row is exactly (0, 0, 0, 1), otherwise invertGeneral.
    Matrix4& invert();
    // The methods below trust the caller about the kind of matrix; on any other kind they give
    // no inverse and say nothing.
    // Rotation plus translation only: the rotation is inverted by transposing it.
    Matrix4& invertEuclidean();
    // Any 3x3 part plus translation; the bottom row is taken to be (0, 0, 0, 1).
    Matrix4& invertAffine();
    // By 2x2 blocks; needs an invertible upper-left block (projection matrices have one).
    Matrix4& invertProjective();
    // Any matrix, by cofactors.
    Matrix4& invertGeneral();

    float getDeterminant() const;
    // The determinant of the 3x3 matrix of m0..m8.
    float getCofactor(float m0, float m1, float m2, float m3, float m4, float m5, float m6,
                      float m7, float m8) const;
    // (pitch, yaw, roll) of the rotation part, as Matrix3::getAngle.
    Vector3 getAngle() const;
    Matrix3 getRotationMatrix() const;

private:
    float elements[16];
};

// Weighted by each column's bottom-row element, so projective matrices translate correctly too.
// Inline, as four 4-wide multiplies and adds: a call would cost more than the arithmetic.
inline Matrix4& Matrix4::translate(float x, float y, float z)
{
    const Float4 offset(x, y, z, 0);
    for (int c = 0; c < 4; ++c)
    {
        float* column = elements + 4 * c;
        const Float4 old = Float4::load(column);
        // Lane 3 adds 0 * w, a zero of w's sign that leaves w as it is; reduced to that zero, an
        // infinite w adds no NaN either.
        (old + (offset * old.broadcast<3>()).withLastAsSignedZero()).store(column);
    }
    return *this;
}

inline Matrix4& Matrix4::translate(const Vector3& v)
{
    return translate(v.x, v.y, v.z);
}
