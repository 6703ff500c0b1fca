// Vertex and face order shared by OBJ and PLY, so both files describe the same mesh.
#include "mesh/IndexedWriter.h"

IndexedWriter::IndexedWriter(const TubeShape& shape, bool uv) : layout(shape.layout), uv(uv)
{
    // Scales the contour so that its radius becomes 0.5, then centres it on 0.5: with a radius of
    // 2, half is 0.25, so x = -2 maps to 0 and x = 2 to 1.
    const float half = 0.5f / shape.contourRadius;
    for (const Vector3& q : shape.contour)
    {
        capTexture.push_back({0.5f + q.x * half, 0.5f + q.y * half});
    }
}

void IndexedWriter::cap(bool start, const TubeRing& rim, const Vector3& normal)
{
    // Triangles name vertices by number, so this order, the centre and then the rim from point 0,
    // must stay the one the layout counts in.
    vertex(rim.centre, normal, {0.5f, 0.5f});
    for (std::uint64_t j = 0; j < layout.sides; ++j)
    {
        vertex(rim.points[j], normal, capTexture[j]);
    }
    if (!facesAfterVertices())
    {
        layout.capTriangles(start, [this](auto a, auto b, auto c) { triangle(a, b, c); });
    }
}

void IndexedWriter::ring(std::uint64_t index, const TubeRing& ring)
{
    if (layout.storesRing(index))
    {
        const float sides = static_cast<float>(layout.sides);
        for (std::size_t j = 0; j < ring.points.size(); ++j)
        {
            vertex(ring.points[j], ring.normals[j], {ring.u, static_cast<float>(j) / sides});
        }
    }
    // Ring 0 has no ring before it to join; a ring that stores no vertices still gets its faces
    // here.
    if (index > 0 && !facesAfterVertices())
    {
        layout.segmentTriangles(index, [this](auto a, auto b, auto c) { triangle(a, b, c); });
    }
}

void IndexedWriter::end()
{
    if (facesAfterVertices())
    {
        layout.allTriangles([this](auto a, auto b, auto c) { triangle(a, b, c); });
    }
}
