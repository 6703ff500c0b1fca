// tubesweep's Matrix4 beside glm, operation by operation, on the same numbers in the same binary.
#include "MathLibraries.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{

namespace samples
{
// Rx(20) * Ry(35) * Rz(50), moved to (1, 2, 3).
constexpr Elements rigid{
    0.5265408f, 0.845945f,   -0.0844506f, 0, -0.6275069f, 0.4537442f, 0.6327332f, 0,
    0.5735764f, -0.2801665f, 0.7697511f,  0, 1,           2,          3,          1};
// The same, scaled by (2, 3, 4) first.
constexpr Elements affine{1.053082f, 1.69189f,   -0.1689012f, 0, -1.882521f, 1.361233f, 1.8982f, 0,
                          2.294306f, -1.120666f, 3.079005f,   0, 1,          2,         3,       1};
// Invertible, with a bottom row that is not (0, 0, 0, 1).
constexpr Elements general{2, 1, 0, 0.1f, 0.5f, 3, 1, 0, 0, 1, 4, 0.2f, 1, 2, 3, 1};
// The demo's perspective for a square window.
constexpr Elements projection{2.747478f, 0, 0,          0,  0, 2.747478f, 0,           0,
                              0,         0, -1.002002f, -1, 0, 0,         -0.2002002f, 0};
constexpr Coordinates point{0.3f, -1.2f, 2.5f};
constexpr Coordinates unitAxis{0.26726124f, 0.5345225f, 0.8017837f};
constexpr Coordinates target{4, -3, 2};
constexpr float degrees = 37.5f;
} // namespace samples

// Every operand of every operation, in one library's types.
template <class Lib> struct Operands
{
    typename Lib::Matrix rigid = Lib::matrix(samples::rigid);
    typename Lib::Matrix affine = Lib::matrix(samples::affine);
    typename Lib::Matrix general = Lib::matrix(samples::general);
    typename Lib::Matrix projection = Lib::matrix(samples::projection);
    typename Lib::Vector point = Lib::vector(samples::point);
    typename Lib::Vector axis = Lib::vector(samples::unitAxis);
    typename Lib::Vector target = Lib::vector(samples::target);
    float degrees = samples::degrees;
};

// Each operation names its operands once; Lib supplies how the library spells it. A transform
// works on a copy of its operand, made where the result is returned, so no extra copy is timed.
#define MATH_OPERATION(Name, label, ...)                                                           \
    struct Name                                                                                    \
    {                                                                                              \
        static constexpr const char* name = label;                                                 \
        template <class Lib> static auto run(const Operands<Lib>& in) { __VA_ARGS__ }              \
    };
#define MATH_VALUE(Name, label, ...) MATH_OPERATION(Name, label, return Lib::__VA_ARGS__;)
#define MATH_TRANSFORM(Name, label, operand, ...)                                                  \
    MATH_OPERATION(Name, label, auto m = in.operand; Lib::__VA_ARGS__; return m;)

MATH_VALUE(Product, "Matrix4*Matrix4", product(in.general, in.rigid))
MATH_VALUE(PointProduct, "Matrix4*Vector3", transformPoint(in.general, in.point))
MATH_TRANSFORM(Translate, "translate", general, translate(m, in.point))
MATH_TRANSFORM(RotateX, "rotateX", general, rotateX(m, in.degrees))
MATH_TRANSFORM(RotateY, "rotateY", general, rotateY(m, in.degrees))
MATH_TRANSFORM(RotateZ, "rotateZ", general, rotateZ(m, in.degrees))
MATH_TRANSFORM(Rotate, "rotate", general, rotate(m, in.degrees, in.axis))
MATH_TRANSFORM(LookAt, "lookAt", rigid, lookAt(m, in.target))
MATH_TRANSFORM(InvertGeneral, "invertGeneral", general, invertGeneral(m))
MATH_TRANSFORM(InvertAffine, "invertAffine", affine, invertAffine(m))
MATH_TRANSFORM(InvertEuclidean, "invertEuclidean", rigid, invertEuclidean(m))
MATH_TRANSFORM(InvertProjective, "invertProjective", projection, invertProjective(m))
MATH_VALUE(GetAngle, "getAngle", angles(in.rigid))
#undef MATH_TRANSFORM
#undef MATH_VALUE
#undef MATH_OPERATION

template <class Lib, class Operation> void measure(benchmark::State& state)
{
    Operands<Lib> operands;
    for (auto _ : state)
    {
        // The operands are re-read every time, so nothing is folded or hoisted out of the loop.
        benchmark::DoNotOptimize(operands);
        auto result = Operation::run(operands);
        benchmark::DoNotOptimize(result);
    }
}

template <class Operation> void registerBesideGlm()
{
    const std::string name = std::string("math/") + Operation::name;
    benchmark::RegisterBenchmark((name + "/tubesweep").c_str(), measure<TubesweepMath, Operation>);
    benchmark::RegisterBenchmark((name + "/glm").c_str(), measure<GlmMath, Operation>);
}

template <class... Operations> bool registerAllBesideGlm()
{
    (registerBesideGlm<Operations>(), ...);
    return true;
}

const bool registered = registerAllBesideGlm<Product, PointProduct, Translate, RotateX, RotateY,
                                             RotateZ, Rotate, LookAt, InvertGeneral, InvertAffine,
                                             InvertEuclidean, InvertProjective, GetAngle>();

} // namespace
