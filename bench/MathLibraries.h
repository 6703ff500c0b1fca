// The math operations under comparison, spelled once for tubesweep's classes and once for glm's.
#pragma once

#include "math/Matrices.h"
#include "math/Vectors.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>

using Elements = std::array<float, 16>; // column-major, as both libraries store matrices
using Coordinates = std::array<float, 3>;

// Products and angles return a value; transforms change the matrix they are given, as
// tubesweep's do, and glm's results are assigned back.
struct TubesweepMath
{
    using Matrix = Matrix4;
    using Vector = Vector3;

    static Matrix matrix(const Elements& e)
    {
        Matrix m;
        for (int i = 0; i < 16; ++i)
        {
            m[i] = e[i];
        }
        return m;
    }
    static Vector vector(const Coordinates& c) { return {c[0], c[1], c[2]}; }

    static Matrix product(const Matrix& a, const Matrix& b) { return a * b; }
    static Vector transformPoint(const Matrix& m, const Vector& v) { return m * v; }
    static Vector angles(const Matrix& m) { return m.getAngle(); }

    static void translate(Matrix& m, const Vector& v) { m.translate(v); }
    static void rotateX(Matrix& m, float degrees) { m.rotateX(degrees); }
    static void rotateY(Matrix& m, float degrees) { m.rotateY(degrees); }
    static void rotateZ(Matrix& m, float degrees) { m.rotateZ(degrees); }
    static void rotate(Matrix& m, float degrees, const Vector& axis) { m.rotate(degrees, axis); }
    static void lookAt(Matrix& m, const Vector& target) { m.lookAt(target); }
    static void invertGeneral(Matrix& m) { m.invertGeneral(); }
    static void invertAffine(Matrix& m) { m.invertAffine(); }
    static void invertEuclidean(Matrix& m) { m.invertEuclidean(); }
    static void invertProjective(Matrix& m) { m.invertProjective(); }
};

// glm's own idiom for each operation, in degrees like tubesweep's interface. glm has no
// single-axis rotation of a matrix, no rigid-only inverse and no block inverse: those use its
// axis rotation, a transpose-and-translate composed from its parts, and its general inverse.
struct GlmMath
{
    using Matrix = glm::mat4;
    using Vector = glm::vec3;

    static Matrix matrix(const Elements& e) { return glm::make_mat4(e.data()); }
    static Vector vector(const Coordinates& c) { return glm::make_vec3(c.data()); }

    static Matrix product(const Matrix& a, const Matrix& b) { return a * b; }
    static Vector transformPoint(const Matrix& m, const Vector& v)
    {
        return Vector(m * glm::vec4(v, 1.0f));
    }
    static Vector angles(const Matrix& m)
    {
        Vector radians;
        glm::extractEulerAngleXYZ(m, radians.x, radians.y, radians.z);
        return glm::degrees(radians);
    }

    static void translate(Matrix& m, const Vector& v) { m = glm::translate(m, v); }
    static void rotateX(Matrix& m, float degrees) { rotate(m, degrees, {1, 0, 0}); }
    static void rotateY(Matrix& m, float degrees) { rotate(m, degrees, {0, 1, 0}); }
    static void rotateZ(Matrix& m, float degrees) { rotate(m, degrees, {0, 0, 1}); }
    static void rotate(Matrix& m, float degrees, const Vector& axis)
    {
        m = glm::rotate(m, glm::radians(degrees), axis);
    }
    static void lookAt(Matrix& m, const Vector& target)
    {
        m = glm::lookAt(Vector(m[3]), target, Vector(0, 1, 0));
    }
    static void invertGeneral(Matrix& m) { m = glm::inverse(m); }
    static void invertAffine(Matrix& m) { m = glm::affineInverse(m); }
    static void invertEuclidean(Matrix& m)
    {
        const glm::mat3 rotation = glm::transpose(glm::mat3(m));
        const Vector translation(m[3]);
        m = Matrix(rotation);
        m[3] = glm::vec4(-(rotation * translation), 1.0f);
    }
    static void invertProjective(Matrix& m) { m = glm::inverse(m); }
};
