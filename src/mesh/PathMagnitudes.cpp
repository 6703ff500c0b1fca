// Float output keeps 24 bits of each coordinate: far from the origin that may be less than a
// small tube's radius, and near float's ends the mesh may not fit at all.
#include "mesh/PathMagnitudes.h"

#include "mesh/Errors.h"
#include "mesh/ParallelTasks.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace
{

// Rounding may move a vertex by up to half a spacing: 5% of the radius is still a fair tube.
constexpr double radiusSpacings = 10;

// A path is judged point by point, by the farthest coordinate its tube may reach and the gap
// between floats there. A tube too thin or too far out throws at its first point, while points
// that merely lose precision are collected for one warning. Moving the path to the middle of its
// bounds makes those coordinates smaller, so recentre() has to run before checkMagnitudes() to
// help.
double largestCoordinate(const Vector3d& p)
{
    return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// The distance between neighbouring floats near `magnitude`.
double floatSpacing(double magnitude)
{
    // Clamped first, since converting a double beyond float's range is undefined. Near 1000 the
    // result is 2^-14, about 0.00006.
    const float f = static_cast<float>(std::min(magnitude, double(FLT_MAX)));
    return double(std::nextafter(f, FLT_MAX)) - double(f);
}

} // namespace

std::string shortNumber(double value)
{
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}

std::string exactText(const Vector3d& v)
{
    std::string text;
    for (const double value : {v.x, v.y, v.z})
    {
        char digits[32];
        // Adding 0.0 turns -0 into 0, so no "-0" is printed. The shortest form of a double takes
        // at most 24 characters, so 32 always suffice.
        char* end = std::to_chars(digits, digits + sizeof digits, value + 0.0).ptr;
        text += (text.empty() ? "" : ", ") + std::string(digits, end);
    }
    return text;
}

double smallestRadius()
{
    // 2^-126 times 2^24 is 2^-102, about 2e-31: even an offset 2^24 times smaller than the radius
    // is still a normal float.
    return std::ldexp(double(FLT_MIN), FLT_MANT_DIG);
}

void checkMagnitudes(const SweepPath& path, double reach, Warnings& warnings, unsigned threads)
{
    // The lines of the points float cannot keep the radius at, and the worst spacing there.
    struct Imprecise
    {
        std::vector<std::uint64_t> lines;
        double worst = 0;
    };
    // A span at a time: the first span to throw is the one whose throw comes out, so the point
    // named is the first, as on one thread.
    const std::vector<Imprecise> spans = spanResults<Imprecise>(
        path.size(), threads,
        [&](std::size_t from, std::size_t to)
        {
            Imprecise imprecise;
            for (std::size_t i = from; i < to; ++i)
            {
                const double radius = path.radii[i];
                if (radius < smallestRadius())
                {
                    throw InputError(path.where(i) + ": a radius of " + shortNumber(radius) +
                                     " is too small for float output (at least " +
                                     shortNumber(smallestRadius()) + ")");
                }
                const double extent = largestCoordinate(path.points[i]) + reach * radius;
                if (extent > FLT_MAX)
                {
                    throw InputError(path.where(i) + ": the tube reaches " + shortNumber(extent) +
                                     " from the origin, beyond float output's " +
                                     shortNumber(FLT_MAX));
                }
                const double spacing = floatSpacing(extent);
                if (spacing * radiusSpacings > radius)
                {
                    imprecise.lines.push_back(path.lines[i]);
                    imprecise.worst = std::max(imprecise.worst, spacing / radius);
                }
            }
            return imprecise;
        });
    std::vector<std::uint64_t> imprecise;
    double worstSpacing = 0;
    for (const Imprecise& span : spans)
    {
        imprecise.insert(imprecise.end(), span.lines.begin(), span.lines.end());
        worstSpacing = std::max(worstSpacing, span.worst);
    }
    if (!imprecise.empty())
    {
        warnings.warn("paths too far from the origin for float output", path.whole(),
                      "float output cannot keep the tube's radius at the coordinates of " +
                          linesOf(imprecise) + " (its spacing there is up to " +
                          shortNumber(worstSpacing) +
                          " radii); --recentre moves the mesh to a local origin");
    }
}

Vector3d recentre(SweepPath& path)
{
    const PathBounds bounds = boundsOf(path.points);
    const Vector3d middle = (bounds.low + bounds.high) * 0.5;
    for (Vector3d& p : path.points.own())
    {
        p = p - middle;
    }
    return middle;
}
