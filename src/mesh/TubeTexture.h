// Texture coordinates of a tube's corners as OBJ and PLY write them: u along the path, v round
// it from 0 at the seam to 1 at its other side (round each of a profile's loops, by length), and
// each cap a disc on the unit square.
#pragma once

#include "mesh/MeshWriter.h"
#include "mesh/Vector3d.h"

#include <vector>

struct Texture
{
    float u, v;
};

class TubeTexture
{
public:
    explicit TubeTexture(const TubeShape& shape) : sides(shape.layout.sides)
    {
        const float half = 0.5f / shape.contourRadius;
        for (const Vector3& q : shape.contour)
        {
            disc.push_back({0.5f + q.x * half, 0.5f + q.y * half});
        }
        if (shape.layout.section)
        {
            loopV = loopFractions(shape.contour, shape.layout.section->loopSizes);
        }
    }

    // Point `around` (as a corner counts it) of a ring at `u`.
    Texture side(float u, std::uint64_t around) const
    {
        if (!loopV.empty())
        {
            return {u, loopV[around]};
        }
        return {u, static_cast<float>(around) / static_cast<float>(sides)};
    }
    // A corner of either kind, given its ring's u.
    Texture at(const TubeLayout::Corner& corner, float u) const
    {
        return corner.part == TubeLayout::Part::side ? side(u, corner.around) : cap(corner);
    }
    // A corner of a cap's fan.
    Texture cap(const TubeLayout::Corner& corner) const
    {
        return corner.part == TubeLayout::Part::capCentre ? Texture{0.5f, 0.5f}
                                                          : disc[corner.around];
    }

private:
    // How far round its loop each `around` lies, by length: 0 at the seam, 1 at its end.
    static std::vector<float> loopFractions(const std::vector<Vector3>& contour,
                                            const std::vector<std::uint64_t>& loopSizes)
    {
        std::vector<float> fractions;
        std::uint64_t first = 0;
        for (const std::uint64_t size : loopSizes)
        {
            std::vector<double> travelled = {0};
            for (std::uint64_t j = 0; j < size; ++j)
            {
                const Vector3& a = contour[first + j];
                const Vector3& b = contour[first + (j + 1) % size];
                travelled.push_back(travelled.back() + length(difference(b, a)));
            }
            for (const double at : travelled)
            {
                fractions.push_back(static_cast<float>(at / travelled.back()));
            }
            first += size;
        }
        return fractions;
    }

    std::uint64_t sides;
    std::vector<Texture> disc;
    std::vector<float> loopV; // a profile's v at each `around`
};
