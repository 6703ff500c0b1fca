// PLY: a header with both counts, every vertex, then every face; binary little-endian or text.
// One vertex a position, so the tube is one solid by index: where surfaces crease (a joint, a
// cap's rim) its normal is their mean, and texture coordinates go with each face's corners.
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"
#include "mesh/WeldedWriter.h"

#include <cstring>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary PLY is written in host order");

namespace
{

// Faces index their corners as uint, in either form. A tube has more triangles than vertices,
// so binary STL cannot hold such a mesh either.
constexpr FormatLimit vertexIndices = {"vertices", "PLY", uint32Most, "OBJ or ASCII STL"};

class PlyWriter : public WeldedWriter
{
public:
    PlyWriter(OutputFile& out, const TubeShape& shape, bool uv, bool ascii)
        : WeldedWriter(shape, uv), out(out), ascii(ascii)
    {
    }

    void begin() override
    {
        checkLimit(vertexIndices, layout.vertexCount(), out.name());
        std::string text = "ply\nformat ";
        text += ascii ? "ascii" : "binary_little_endian";
        text +=
            " 1.0\ncomment tubesweep-mesh\nelement vertex " + std::to_string(layout.vertexCount()) +
            "\nproperty float x\nproperty float y\nproperty float z\n"
            "property float nx\nproperty float ny\nproperty float nz\n"
            "element face " +
            std::to_string(layout.triangleCount()) + "\nproperty list uchar uint vertex_indices\n";
        if (uv)
        {
            text += "property list uchar float texcoord\n";
        }
        out.write(text + "end_header\n");
    }

    void end() override
    {
        layout.allTriangles([this](const Corner& a, const Corner& b, const Corner& c)
                            { triangle(a, b, c); });
    }

private:
    void vertex(const Vector3& position, const Vector3& normal) override
    {
        if (!ascii)
        {
            char* record = out.reserve(24);
            std::memcpy(record, &position, 12);
            std::memcpy(record + 12, &normal, 12);
            out.advance(24);
            return;
        }
        char* text = out.reserve(256);
        const float values[] = {position.x, position.y, position.z, normal.x, normal.y, normal.z};
        for (int i = 0; i < 6; ++i)
        {
            text = putNumber(i == 0 ? text : putText(text, " "), values[i]);
        }
        out.advanceTo(putText(text, "\n"));
    }

    void triangle(const Corner& a, const Corner& b, const Corner& c)
    {
        const std::uint32_t indices[] = {std::uint32_t(a.vertex), std::uint32_t(b.vertex),
                                         std::uint32_t(c.vertex)};
        Texture textures[3];
        if (uv)
        {
            textures[0] = textureAt(a);
            textures[1] = textureAt(b);
            textures[2] = textureAt(c);
        }
        if (!ascii)
        {
            char* record = out.reserve(38);
            record[0] = 3;
            std::memcpy(record + 1, indices, 12);
            if (uv)
            {
                record[13] = 6;
                std::memcpy(record + 14, textures, 24);
            }
            out.advance(uv ? 38 : 13);
            return;
        }
        char* text = putText(out.reserve(256), "3");
        for (std::uint32_t index : indices)
        {
            text = putNumber(putText(text, " "), std::uint64_t(index));
        }
        if (uv)
        {
            text = putText(text, " 6");
            for (const Texture& at : textures)
            {
                text = putNumber(putText(putNumber(putText(text, " "), at.u), " "), at.v);
            }
        }
        out.advanceTo(putText(text, "\n"));
    }

    OutputFile& out;
    const bool ascii;
};

} // namespace

std::unique_ptr<MeshWriter> makePlyWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<PlyWriter>(out, shape, style.uv, style.ascii);
}
