// The in-place transforms, inversions and angle extraction of the matrix classes.
#include "math/Matrices.h"

#include <cmath>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Matrix4 transforms

Matrix4& Matrix4::transpose()
{
    std::swap(elements[1], elements[4]);
    std::swap(elements[2], elements[8]);
    std::swap(elements[3], elements[12]);
    std::swap(elements[6], elements[9]);
    std::swap(elements[7], elements[13]);
    std::swap(elements[11], elements[14]);
    return *this;
}

// Weighted by each column's bottom-row element, so projective matrices translate correctly too.
Matrix4& Matrix4::translate(float x, float y, float z)
{
    for (int c = 0; c < 4; ++c)
    {
        float* column = elements + 4 * c;
        const float w = column[3];
        column[0] += x * w;
        column[1] += y * w;
        column[2] += z * w;
    }
    return *this;
}

Matrix4& Matrix4::translate(const Vector3& v)
{
    return translate(v.x, v.y, v.z);
}

Matrix4& Matrix4::scale(float x, float y, float z)
{
    for (int c = 0; c < 4; ++c)
    {
        float* column = elements + 4 * c;
        column[0] *= x;
        column[1] *= y;
        column[2] *= z;
    }
    return *this;
}

Matrix4& Matrix4::scale(float s)
{
    return scale(s, s, s);
}

// The axis is used as given: normalising it is the caller's choice, not a hidden cost here.
Matrix4& Matrix4::rotate(float angle, float x, float y, float z)
{
    const float theta = angle * DEG2RAD;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float t = 1.0f - c;
    const float r00 = t * x * x + c, r01 = t * x * y - s * z, r02 = t * x * z + s * y;
    const float r10 = t * x * y + s * z, r11 = t * y * y + c, r12 = t * y * z - s * x;
    const float r20 = t * x * z - s * y, r21 = t * y * z + s * x, r22 = t * z * z + c;

    for (int k = 0; k < 4; ++k)
    {
        float* column = elements + 4 * k;
        const float a = column[0], b = column[1], d = column[2];
        column[0] = r00 * a + r01 * b + r02 * d;
        column[1] = r10 * a + r11 * b + r12 * d;
        column[2] = r20 * a + r21 * b + r22 * d;
    }
    return *this;
}

Matrix4& Matrix4::rotate(float angle, const Vector3& axis)
{
    return rotate(angle, axis.x, axis.y, axis.z);
}

namespace
{
// Turns rows p and q of every column by angle: p' = p*c - q*s, q' = p*s + q*c. About Y the pair
// is (2, 0), which gives row 0 = a*c + b*s and row 2 = -a*s + b*c with the same rounding.
void rotateRows(float* elements, int p, int q, float angle)
{
    const float theta = angle * DEG2RAD;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    for (int k = 0; k < 4; ++k)
    {
        float* column = elements + 4 * k;
        const float a = column[p], b = column[q];
        column[p] = a * c - b * s;
        column[q] = a * s + b * c;
    }
}
} // namespace

Matrix4& Matrix4::rotateX(float angle)
{
    rotateRows(elements, 1, 2, angle);
    return *this;
}

Matrix4& Matrix4::rotateY(float angle)
{
    rotateRows(elements, 2, 0, angle);
    return *this;
}

Matrix4& Matrix4::rotateZ(float angle)
{
    rotateRows(elements, 0, 1, angle);
    return *this;
}

namespace
{
// The bottom row and the translation column are left alone: only the orientation changes.
void setAxes(float* elements, const Vector3& left, const Vector3& up, const Vector3& forward)
{
    const Vector3* axes[] = {&left, &up, &forward};
    for (int c = 0; c < 3; ++c)
    {
        elements[4 * c] = axes[c]->x;
        elements[4 * c + 1] = axes[c]->y;
        elements[4 * c + 2] = axes[c]->z;
    }
}
} // namespace

Matrix4& Matrix4::lookAt(const Vector3& target)
{
    const Vector3 position(elements[12], elements[13], elements[14]);
    Vector3 forward = target - position;
    forward.normalize();

    // Looking straight up or down, (0, 1, 0) is parallel to forward: take the Z axis instead.
    Vector3 up(0, 1, 0);
    if (std::fabs(forward.x) < EPSILON && std::fabs(forward.z) < EPSILON)
    {
        up = forward.y > 0 ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
    }

    Vector3 left = up.cross(forward);
    left.normalize();
    // forward and left are unit and perpendicular, so their cross product is unit already.
    const Vector3 localUp = forward.cross(left);
    setAxes(elements, left, localUp, forward);
    return *this;
}

Matrix4& Matrix4::lookAt(float tx, float ty, float tz)
{
    return lookAt(Vector3(tx, ty, tz));
}

// No vertical fallback: an up vector parallel to the direction gives NaN axes.
Matrix4& Matrix4::lookAt(const Vector3& target, const Vector3& up)
{
    const Vector3 position(elements[12], elements[13], elements[14]);
    Vector3 forward = target - position;
    forward.normalize();

    Vector3 left = up.cross(forward);
    left.normalize();
    Vector3 localUp = forward.cross(left);
    localUp.normalize();
    setAxes(elements, left, localUp, forward);
    return *this;
}

Matrix4& Matrix4::lookAt(float tx, float ty, float tz, float ux, float uy, float uz)
{
    return lookAt(Vector3(tx, ty, tz), Vector3(ux, uy, uz));
}

// ---------------------------------------------------------------------------------------------
// Matrix2 and Matrix3

Matrix2& Matrix2::transpose()
{
    std::swap(elements[1], elements[2]);
    return *this;
}

float Matrix2::getDeterminant() const
{
    return elements[0] * elements[3] - elements[1] * elements[2];
}

Matrix2& Matrix2::invert()
{
    const float det = getDeterminant();
    if (std::fabs(det) <= EPSILON)
    {
        *this = Matrix2();
        return *this;
    }
    const float inv = 1.0f / det;
    const float e0 = elements[0], e1 = elements[1], e2 = elements[2], e3 = elements[3];
    elements[0] = e3 * inv;
    elements[1] = -e1 * inv;
    elements[2] = -e2 * inv;
    elements[3] = e0 * inv;
    return *this;
}

float Matrix2::getAngle() const
{
    return RAD2DEG * std::atan2(elements[1], elements[0]);
}

Matrix3& Matrix3::transpose()
{
    std::swap(elements[1], elements[3]);
    std::swap(elements[2], elements[6]);
    std::swap(elements[5], elements[7]);
    return *this;
}

float Matrix3::getDeterminant() const
{
    const float* e = elements;
    return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) +
           e[2] * (e[3] * e[7] - e[4] * e[6]);
}

Matrix3& Matrix3::invert()
{
    const Matrix3 e = *this;
    const float t0 = e[4] * e[8] - e[5] * e[7];
    const float t3 = e[5] * e[6] - e[3] * e[8];
    const float t6 = e[3] * e[7] - e[4] * e[6];
    const float det = e[0] * t0 + e[1] * t3 + e[2] * t6;
    if (std::fabs(det) <= EPSILON)
    {
        *this = Matrix3();
        return *this;
    }
    const float inv = 1.0f / det;
    elements[0] = t0 * inv;
    elements[1] = (e[7] * e[2] - e[8] * e[1]) * inv;
    elements[2] = (e[5] * e[1] - e[4] * e[2]) * inv;
    elements[3] = t3 * inv;
    elements[4] = (e[8] * e[0] - e[2] * e[6]) * inv;
    elements[5] = (e[2] * e[3] - e[5] * e[0]) * inv;
    elements[6] = t6 * inv;
    elements[7] = (e[1] * e[6] - e[7] * e[0]) * inv;
    elements[8] = (e[4] * e[0] - e[1] * e[3]) * inv;
    return *this;
}

namespace
{
bool insideEpsilon(float v)
{
    return -EPSILON < v && v < EPSILON;
}

// Shared by Matrix3 and Matrix4, given the elements (row, column) of their upper-left 3x3 part.
// A negative r22 is read as yaw past +-90 and folds yaw to the far side; a pitch past +-90 makes
// r22 negative too, and then the angles returned do not rebuild the matrix.
// Only at yaw +-90 are r00 = cos(yaw) cos(roll) and r01 = -cos(yaw) sin(roll) both near 0; roll
// and pitch then turn about the same axis, so roll is taken as 0. At roll +-90 r00 alone is near
// 0 and the regular formulas still hold, so r00 is not enough to take that branch.
// There (r10, r11) is (sin, cos) of pitch + roll at yaw +90 but of roll - pitch at yaw -90, so
// r10's sign follows yaw's for the pitch that rebuilds the rotation.
Vector3 eulerAngles(float r00, float r01, float r02, float r10, float r11, float r12, float r22)
{
    float yaw = RAD2DEG * std::asin(r02);
    if (r22 < 0)
    {
        yaw = yaw >= 0 ? 180 - yaw : -180 - yaw;
    }
    float pitch, roll;
    if (insideEpsilon(r00) && insideEpsilon(r01))
    {
        roll = 0;
        pitch = RAD2DEG * std::atan2(r02 < 0 ? -r10 : r10, r11);
    }
    else
    {
        roll = RAD2DEG * std::atan2(-r01, r00);
        pitch = RAD2DEG * std::atan2(-r12, r22);
    }
    return {pitch, yaw, roll};
}
} // namespace

Vector3 Matrix3::getAngle() const
{
    const float* e = elements;
    return eulerAngles(e[0], e[3], e[6], e[1], e[4], e[7], e[8]);
}

// ---------------------------------------------------------------------------------------------
// Matrix4 inversion and angles

Matrix4& Matrix4::invert()
{
    // Exact comparisons on purpose: only a bottom row of exactly (0, 0, 0, 1) is affine.
    if (elements[3] == 0 && elements[7] == 0 && elements[11] == 0 && elements[15] == 1)
    {
        return invertAffine();
    }
    return invertGeneral();
}

// Trusts the caller that the 3x3 part is a rotation: its inverse is then its transpose. Built
// whole from the old elements, the result is four column stores instead of swaps in memory.
Matrix4& Matrix4::invertEuclidean()
{
    const float* e = elements;
    const float x = e[12], y = e[13], z = e[14];
    *this = Matrix4(e[0], e[4], e[8], e[3], e[1], e[5], e[9], e[7], e[2], e[6], e[10], e[11],
                    -(e[0] * x + e[1] * y + e[2] * z), -(e[4] * x + e[5] * y + e[6] * z),
                    -(e[8] * x + e[9] * y + e[10] * z), e[15]);
    return *this;
}

// The bottom row is taken to be (0, 0, 0, 1) and left as it is.
Matrix4& Matrix4::invertAffine()
{
    float* e = elements;
    Matrix3 q(e[0], e[1], e[2], e[4], e[5], e[6], e[8], e[9], e[10]);
    q.invert();
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            e[4 * c + r] = q[3 * c + r];
        }
    }

    const float x = e[12], y = e[13], z = e[14];
    e[12] = -(q[0] * x + q[3] * y + q[6] * z);
    e[13] = -(q[1] * x + q[4] * y + q[7] * z);
    e[14] = -(q[2] * x + q[5] * y + q[8] * z);
    return *this;
}

namespace
{
Matrix2 product(const Matrix2& a, const Matrix2& b)
{
    return {a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3]};
}

Matrix2 difference(const Matrix2& a, const Matrix2& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}

Matrix2 negated(const Matrix2& a)
{
    return {-a[0], -a[1], -a[2], -a[3]};
}

// The storage index of element i of each 2x2 block, counted in the block's own column-major order.
constexpr int blockA[4] = {0, 1, 4, 5};
constexpr int blockB[4] = {8, 9, 12, 13};
constexpr int blockC[4] = {2, 3, 6, 7};
constexpr int blockD[4] = {10, 11, 14, 15};

Matrix2 readBlock(const float* elements, const int (&block)[4])
{
    return {elements[block[0]], elements[block[1]], elements[block[2]], elements[block[3]]};
}

void writeBlock(float* elements, const int (&block)[4], const Matrix2& m)
{
    for (int i = 0; i < 4; ++i)
    {
        elements[block[i]] = m[i];
    }
}
} // namespace

// Block inversion through the Schur complement S = D - C * A^-1 * B. A singular A is not
// detected: Matrix2::invert substitutes the identity for its inverse.
Matrix4& Matrix4::invertProjective()
{
    Matrix2 a = readBlock(elements, blockA);
    const Matrix2 b = readBlock(elements, blockB);
    const Matrix2 c = readBlock(elements, blockC);
    const Matrix2 d = readBlock(elements, blockD);

    a.invert();
    const Matrix2 ab = product(a, b);
    const Matrix2 ca = product(c, a);
    Matrix2 s = difference(d, product(ca, b));
    if (std::fabs(s.getDeterminant()) <= EPSILON)
    {
        *this = Matrix4();
        return *this;
    }
    s.invert();

    const Matrix2 newC = negated(product(s, ca));
    const Matrix2 newB = negated(product(ab, s));
    writeBlock(elements, blockA, difference(a, product(ab, newC)));
    writeBlock(elements, blockB, newB);
    writeBlock(elements, blockC, newC);
    writeBlock(elements, blockD, s);
    return *this;
}

namespace
{
// The storage indices of the 3x3 minor without a row and a column, in storage order. Fixed at
// compile time, so that reading a minor is nine loads rather than a scan with a test per element.
struct MinorIndices
{
    int of[4][4][9]; // [row][column]
};

constexpr MinorIndices makeMinorIndices()
{
    MinorIndices minors{};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            int n = 0;
            for (int c = 0; c < 4; ++c)
            {
                for (int r = 0; r < 4; ++r)
                {
                    if (r != row && c != column)
                    {
                        minors.of[row][column][n++] = 4 * c + r;
                    }
                }
            }
        }
    }
    return minors;
}

constexpr MinorIndices minorIndices = makeMinorIndices();

// The determinant of the 3x3 minor of m without the given row and column.
float minorDeterminant(const Matrix4& m, int row, int column)
{
    const int(&k)[9] = minorIndices.of[row][column];
    return m.getCofactor(m[k[0]], m[k[1]], m[k[2]], m[k[3]], m[k[4]], m[k[5]], m[k[6]], m[k[7]],
                         m[k[8]]);
}

// Expansion along the first column; its four minors are also row 0 of the adjugate.
float determinant(const Matrix4& m, float (&firstColumnMinors)[4])
{
    for (int r = 0; r < 4; ++r)
    {
        firstColumnMinors[r] = minorDeterminant(m, r, 0);
    }
    return m[0] * firstColumnMinors[0] - m[1] * firstColumnMinors[1] + m[2] * firstColumnMinors[2] -
           m[3] * firstColumnMinors[3];
}
} // namespace

Matrix4& Matrix4::invertGeneral()
{
    float firstColumnMinors[4];
    const float det = determinant(*this, firstColumnMinors);
    if (std::fabs(det) <= EPSILON)
    {
        *this = Matrix4();
        return *this;
    }
    const float inv = 1.0f / det;
    const Matrix4 old = *this;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            // The adjugate: element (r, c) is the signed minor without row c and column r.
            const float m = r == 0 ? firstColumnMinors[c] : minorDeterminant(old, c, r);
            elements[4 * c + r] = ((r + c) % 2 == 0 ? m : -m) * inv;
        }
    }
    return *this;
}

float Matrix4::getDeterminant() const
{
    float firstColumnMinors[4];
    return determinant(*this, firstColumnMinors);
}

float Matrix4::getCofactor(float m0, float m1, float m2, float m3, float m4, float m5, float m6,
                           float m7, float m8) const
{
    return m0 * (m4 * m8 - m5 * m7) - m1 * (m3 * m8 - m5 * m6) + m2 * (m3 * m7 - m4 * m6);
}

Vector3 Matrix4::getAngle() const
{
    const float* e = elements;
    return eulerAngles(e[0], e[4], e[8], e[1], e[5], e[9], e[10]);
}

Matrix3 Matrix4::getRotationMatrix() const
{
    const float* e = elements;
    return {e[0], e[1], e[2], e[4], e[5], e[6], e[8], e[9], e[10]};
}
