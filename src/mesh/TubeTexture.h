// Texture coordinates of a tube's corners as OBJ and PLY write them: u along the path, v round
// it from 0 at the seam to 1 at its other side, and each cap a disc on the unit square.
#pragma once

#include "mesh/MeshWriter.h"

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
    }

    // Point `around` (0 to sides) of a ring at `u`.
    Texture side(float u, std::uint64_t around) const
    {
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
    std::uint64_t sides;
    std::vector<Texture> disc;
};
