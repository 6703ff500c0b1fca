// The formats that share vertices between faces (OBJ, PLY): vertices with normals and, when
// asked, texture coordinates; triangles by index.
#pragma once

#include "mesh/MeshWriter.h"

#include <vector>

class IndexedWriter : public MeshWriter
{
public:
    IndexedWriter(const TubeShape& shape, bool uv);

    void cap(bool start, const TubeRing& rim, const Vector3& normal) override;
    void ring(std::uint64_t index, const TubeRing& ring) override;
    void end() override;

protected:
    struct Texture
    {
        float u, v;
    };

    virtual void vertex(const Vector3& position, const Vector3& normal, const Texture& uv) = 0;
    virtual void triangle(std::uint64_t a, std::uint64_t b, std::uint64_t c) = 0;
    // OBJ takes each face as soon as its vertices are out; PLY wants every vertex first.
    virtual bool facesAfterVertices() const = 0;

    const TubeLayout layout;
    const bool uv;

private:
    std::vector<Texture> capTexture; // the disc mapped onto the unit square
};
