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
