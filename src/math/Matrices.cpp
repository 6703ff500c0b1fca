// The in-place transforms, inversions and angle extraction of the matrix classes.
#include "math/Matrices.h"

#include "math/Float4.h"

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

    // The rotation's columns, each weighted by one element of a column of this matrix.
    const Float4 r0(r00, r10, r20, 0), r1(r01, r11, r21, 0), r2(r02, r12, r22, 0);
    for (int k = 0; k < 4; ++k)
    {
        float* column = elements + 4 * k;
        const Float4 old = Float4::load(column);
        const Float4 turned =
            r0 * old.broadcast<0>() + r1 * old.broadcast<1>() + r2 * old.broadcast<2>();
        turned.withLastOf(old).store(column);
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

namespace
{
// A 2x2 matrix held in lanes, in Matrix2's storage order: m0 m3 - m1 m2.
float determinant2(const Float4& m)
{
    const Float4 products = m * m.shuffle<3, 2, 1, 0>();
    return products.first() - products.broadcast<1>().first();
}

// The inverse from a determinant already found not to be within EPSILON of 0.
Float4 inverted2(const Float4& m, float det)
{
    const float inv = 1.0f / det;
    return m.shuffle<3, 1, 2, 0>().negatedWhere(Float4(0.0f, -0.0f, -0.0f, 0.0f)) *
           Float4::broadcast(inv);
}

Float4 invertedOrIdentity2(const Float4& m)
{
    const float det = determinant2(m);
    return std::fabs(det) <= EPSILON ? Float4(1, 0, 0, 1) : inverted2(m, det);
}
} // namespace

float Matrix2::getDeterminant() const
{
    return determinant2(Float4::load(elements));
}

Matrix2& Matrix2::invert()
{
    invertedOrIdentity2(Float4::load(elements)).store(elements);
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

// Trusts the caller that the 3x3 part is a rotation: its inverse is then its transpose. The
// rotation is transposed in lanes, each column keeping its own bottom element, and the
// translation turned back from those columns, summed in the order the scalar form sums it.
Matrix4& Matrix4::invertEuclidean()
{
    const Float4 c0 = Float4::load(elements), c1 = Float4::load(elements + 4);
    const Float4 c2 = Float4::load(elements + 8), c3 = Float4::load(elements + 12);
    Float4 r0 = c0, r1 = c1, r2 = c2, r3 = c3;
    Float4::transpose(r0, r1, r2, r3);
    const Float4 n0 = r0.withLastOf(c0), n1 = r1.withLastOf(c1), n2 = r2.withLastOf(c2);
    const Float4 moved =
        -(n0 * c3.broadcast<0>() + n1 * c3.broadcast<1>() + n2 * c3.broadcast<2>());
    n0.store(elements);
    n1.store(elements + 4);
    n2.store(elements + 8);
    moved.withLastOf(c3).store(elements + 12);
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
// The product of two 2x2 matrices held in lanes, summed as Matrix2 elements would be.
Float4 product2(const Float4& a, const Float4& b)
{
    return a.shuffle<0, 1, 0, 1>() * b.shuffle<0, 0, 2, 2>() +
           a.shuffle<2, 3, 2, 3>() * b.shuffle<1, 1, 3, 3>();
}
} // namespace

// Block inversion through the Schur complement S = D - C * A^-1 * B, each 2x2 block in one
// Float4: A is rows 0-1 of columns 0-1, B rows 0-1 of columns 2-3, C and D rows 2-3. A singular
// A is not detected: its inverse is taken as the identity.
Matrix4& Matrix4::invertProjective()
{
    const Float4 c0 = Float4::load(elements), c1 = Float4::load(elements + 4);
    const Float4 c2 = Float4::load(elements + 8), c3 = Float4::load(elements + 12);
    const Float4 a = invertedOrIdentity2(Float4::lowHalves(c0, c1));
    const Float4 b = Float4::lowHalves(c2, c3);
    const Float4 c = Float4::highHalves(c0, c1);
    const Float4 d = Float4::highHalves(c2, c3);

    const Float4 ab = product2(a, b);
    const Float4 ca = product2(c, a);
    const Float4 s = d - product2(ca, b);
    const float detS = determinant2(s);
    if (std::fabs(detS) <= EPSILON)
    {
        *this = Matrix4();
        return *this;
    }
    const Float4 newD = inverted2(s, detS);
    const Float4 newC = -product2(newD, ca);
    const Float4 newB = -product2(ab, newD);
    const Float4 newA = a - product2(ab, newC);
    Float4::lowHalves(newA, newC).store(elements);
    Float4::highHalves(newA, newC).store(elements + 4);
    Float4::lowHalves(newB, newD).store(elements + 8);
    Float4::highHalves(newB, newD).store(elements + 12);
    return *this;
}

namespace
{
// One column of a 4x4 matrix as each of the four 3x3 minors that leave out one row sees it:
// lane j holds the minor's rows a < b < c, the three rows other than j.
struct MinorRows
{
    Float4 a, b, c;
};

MinorRows minorRows(const float* column)
{
    const Float4 v = Float4::load(column);
    return {v.shuffle<1, 0, 0, 0>(), v.shuffle<2, 2, 1, 1>(), v.shuffle<3, 3, 3, 2>()};
}

// The 2x2 determinants of two columns p < q on the row pairs (b, c), (a, c) and (a, b), formed
// as getCofactor forms them.
struct PairDeterminants
{
    Float4 bc, ac, ab;
};

PairDeterminants pairDeterminants(const MinorRows& p, const MinorRows& q)
{
    return {p.b * q.c - p.c * q.b, p.a * q.c - p.c * q.a, p.a * q.b - p.b * q.a};
}

// Lane j: the minor without row j whose first column is f and whose last two gave d, expanded
// as getCofactor expands it. Sharing d between minors changes no rounding.
Float4 minors(const MinorRows& f, const PairDeterminants& d)
{
    return f.a * d.bc - f.b * d.ac + f.c * d.ab;
}

float expandDownFirstColumn(const float* e, const Float4& firstColumnMinors)
{
    float m[4];
    firstColumnMinors.store(m);
    return e[0] * m[0] - e[1] * m[1] + e[2] * m[2] - e[3] * m[3];
}
} // namespace

// The sixteen minors four at a time, lane j leaving out row j. Leaving out column 0, 1, 2 or 3,
// a minor's columns are 1 | 2 3, 0 | 2 3, 0 | 1 3 or 0 | 1 2 (its first, then the two it takes
// 2x2 determinants of), so three sets of those serve all sixteen. The minors without column r,
// signed and divided by the determinant, make row r of the inverse.
Matrix4& Matrix4::invertGeneral()
{
    const float* e = elements;
    const MinorRows rows[4] = {minorRows(e), minorRows(e + 4), minorRows(e + 8), minorRows(e + 12)};
    const PairDeterminants of23 = pairDeterminants(rows[2], rows[3]);
    const Float4 withoutColumn0 = minors(rows[1], of23);
    const float det = expandDownFirstColumn(e, withoutColumn0);
    if (std::fabs(det) <= EPSILON)
    {
        *this = Matrix4();
        return *this;
    }

    const Float4 inv = Float4::broadcast(1.0f / det);
    // (-1)^(r + c) for element (r, c), as a sign to flip.
    const Float4 evenRow(0.0f, -0.0f, 0.0f, -0.0f), oddRow(-0.0f, 0.0f, -0.0f, 0.0f);
    Float4 row0 = withoutColumn0.negatedWhere(evenRow) * inv;
    Float4 row1 = minors(rows[0], of23).negatedWhere(oddRow) * inv;
    Float4 row2 = minors(rows[0], pairDeterminants(rows[1], rows[3])).negatedWhere(evenRow) * inv;
    Float4 row3 = minors(rows[0], pairDeterminants(rows[1], rows[2])).negatedWhere(oddRow) * inv;
    Float4::transpose(row0, row1, row2, row3);
    row0.store(elements);
    row1.store(elements + 4);
    row2.store(elements + 8);
    row3.store(elements + 12);
    return *this;
}

float Matrix4::getDeterminant() const
{
    const float* e = elements;
    const PairDeterminants of23 = pairDeterminants(minorRows(e + 8), minorRows(e + 12));
    return expandDownFirstColumn(e, minors(minorRows(e + 4), of23));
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
