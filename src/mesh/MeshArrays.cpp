// The in-memory writer: vertices as the rings come, faces and their texture coordinates at the
// end, in the layout's order, as PLY has them.
#include "mesh/MeshArrays.h"

#include "mesh/SurfaceNormals.h"
#include "mesh/TubeTexture.h"

namespace
{

constexpr FormatLimit vertexIndices = {"vertices", "a mesh in memory", uint32Most,
                                       "write() to an OBJ or ASCII STL file"};

class ArraysWriter : public MeshWriter
{
public:
    ArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv)
        : arrays(arrays), layout(shape.layout), texture(shape),
          uv(uv), capNormals{shape.startCapNormal, shape.endCapNormal}
    {
    }

    void begin() override
    {
        checkLimit(vertexIndices, layout.vertexCount(), "the tube");
        arrays.positions.reserve(3 * layout.vertexCount());
        arrays.normals.reserve(3 * layout.vertexCount());
        arrays.faces.reserve(3 * layout.triangleCount());
        if (uv)
        {
            arrays.texcoords.reserve(6 * layout.triangleCount());
            ringU.reserve(layout.rings);
        }
    }

    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) override
    {
        if (uv)
        {
            ringU.push_back(ring.u);
        }
        const bool caps[] = {layout.capsRing(true, index), layout.capsRing(false, index)};
        if (caps[0])
        {
            vertex(ring.centre, capNormals[0]);
        }
        if (layout.storesRing(index))
        {
            for (std::uint64_t j = 0; j < layout.sides; ++j)
            {
                vertex(ring.points[j], meanNormal(normals, j, caps, capNormals));
            }
        }
        if (caps[1])
        {
            vertex(ring.centre, capNormals[1]);
        }
    }

    void end() override
    {
        layout.allTriangles(
            [this](const Corner& a, const Corner& b, const Corner& c)
            {
                for (const Corner* corner : {&a, &b, &c})
                {
                    arrays.faces.push_back(static_cast<std::uint32_t>(corner->vertex));
                    if (uv)
                    {
                        const Texture at = texture.at(*corner, ringU[corner->ring]);
                        arrays.texcoords.insert(arrays.texcoords.end(), {at.u, at.v});
                    }
                }
            });
    }

private:
    using Corner = TubeLayout::Corner;

    void vertex(const Vector3& position, const Vector3& normal)
    {
        arrays.positions.insert(arrays.positions.end(), {position.x, position.y, position.z});
        arrays.normals.insert(arrays.normals.end(), {normal.x, normal.y, normal.z});
    }

    MeshArrays& arrays;
    const TubeLayout layout;
    const TubeTexture texture;
    const bool uv;
    const Vector3 capNormals[2];
    std::vector<float> ringU; // each ring's u, for the faces' texture coordinates at the end
};

} // namespace

std::unique_ptr<MeshWriter> makeArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv)
{
    return std::make_unique<ArraysWriter>(arrays, shape, uv);
}
