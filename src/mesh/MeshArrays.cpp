// The in-memory writer: vertices as the rings come, faces and their texture coordinates at the
// end, in the layout's order, as PLY has them.
#include "mesh/MeshArrays.h"

#include "mesh/WeldedWriter.h"

namespace
{

constexpr FormatLimit vertexIndices = {"vertices", "a mesh in memory", uint32Most,
                                       "write() to an OBJ or ASCII STL file"};

class ArraysWriter : public WeldedWriter
{
public:
    ArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv)
        : WeldedWriter(shape, uv), arrays(arrays)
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
                        const Texture at = textureAt(*corner);
                        arrays.texcoords.insert(arrays.texcoords.end(), {at.u, at.v});
                    }
                }
            });
    }

private:
    void vertex(const Vector3& position, const Vector3& normal) override
    {
        arrays.positions.insert(arrays.positions.end(), {position.x, position.y, position.z});
        arrays.normals.insert(arrays.normals.end(), {normal.x, normal.y, normal.z});
    }

    MeshArrays& arrays;
};

} // namespace

std::unique_ptr<MeshWriter> makeArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv)
{
    return std::make_unique<ArraysWriter>(arrays, shape, uv);
}
