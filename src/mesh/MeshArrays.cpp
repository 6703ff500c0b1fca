// The in-memory writer: vertices as the rings come, faces and their texture coordinates at the
// end, in the layout's order, as PLY has them.
#include "mesh/MeshArrays.h"

#include "mesh/WeldedWriter.h"

#include <initializer_list>

namespace
{

constexpr FormatLimit vertexIndices = {"vertices", "a mesh in memory", uint32Most,
                                       "write() to an OBJ or ASCII STL file"};

// Onto lists sized at begin(): push_back, where insert of a list copies through a call to memmove
// for every vertex.
void append(std::vector<float>& values, std::initializer_list<float> added)
{
    for (const float value : added)
    {
        values.push_back(value);
    }
}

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
                        append(arrays.texcoords, {at.u, at.v});
                    }
                }
            });
    }

private:
    void vertex(const Vector3& position, const Vector3& normal) override
    {
        append(arrays.positions, {position.x, position.y, position.z});
        append(arrays.normals, {normal.x, normal.y, normal.z});
    }

    MeshArrays& arrays;
};

} // namespace

std::unique_ptr<MeshWriter> makeArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv)
{
    return std::make_unique<ArraysWriter>(arrays, shape, uv);
}
