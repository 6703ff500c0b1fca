// A writer with one vertex a position (PLY, the arrays in memory): each ring adds its welded
// vertices as it comes; the faces, with texture coordinates on their corners, come at the end.
#pragma once

#include "mesh/MeshWriter.h"
#include "mesh/SurfaceNormals.h"
#include "mesh/TubeTexture.h"

#include <vector>

class WeldedWriter : public MeshWriter
{
public:
    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) final
    {
        if (uv)
        {
            ringU.push_back(ring.u);
        }
        weldedVertices(layout, index, ring, normals, capNormals,
                       [this](const Vector3& position, const Vector3& normal)
                       { vertex(position, normal); });
    }

protected:
    using Corner = TubeLayout::Corner;

    WeldedWriter(const TubeShape& shape, bool uv)
        : layout(shape.layout), uv(uv),
          texture(shape), capNormals{shape.startCapNormal, shape.endCapNormal}
    {
    }

    virtual void vertex(const Vector3& position, const Vector3& normal) = 0;
    // The texture coordinates of a face's corner, once every ring has come.
    Texture textureAt(const Corner& corner) const { return texture.at(corner, ringU[corner.ring]); }

    const TubeLayout layout;
    const bool uv;

private:
    const TubeTexture texture;
    const Vector3 capNormals[2];
    std::vector<float> ringU; // each ring's u, for the faces' texture coordinates at the end
};
