// PLY: a header with both counts, every vertex, then every face; binary little-endian or text.
#include "mesh/IndexedWriter.h"
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"

#include <cstring>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary PLY is written in host order");

namespace
{

// Faces index their corners as uint, in either form. A tube has more triangles than vertices,
// so binary STL cannot hold such a mesh either.
constexpr FormatLimit vertexIndices = {"vertices", "PLY", uint32Most, "OBJ or ASCII STL"};

class PlyWriter : public IndexedWriter
{
public:
    PlyWriter(OutputFile& out, const TubeShape& shape, bool uv, bool ascii)
        : IndexedWriter(shape, uv), out(out), ascii(ascii)
    {
    }

    void begin() override
    {
        checkLimit(vertexIndices, layout.vertexCount(), out.name());
        std::string text = "ply\nformat ";
        text += ascii ? "ascii" : "binary_little_endian";
        text += " 1.0\ncomment tubesweep-mesh\nelement vertex " +
                std::to_string(layout.vertexCount()) +
                "\nproperty float x\nproperty float y\nproperty float z\n"
                "property float nx\nproperty float ny\nproperty float nz\n";
        if (uv)
        {
            text += "property float s\nproperty float t\n";
        }
        text += "element face " + std::to_string(layout.triangleCount()) +
                "\nproperty list uchar uint vertex_indices\nend_header\n";
        out.write(text);
    }

private:
    void vertex(const Vector3& position, const Vector3& normal, const Texture& texture) override
    {
        if (!ascii)
        {
            char* record = out.reserve(32);
            std::memcpy(record, &position, 12);
            std::memcpy(record + 12, &normal, 12);
            if (uv)
            {
                std::memcpy(record + 24, &texture, 8);
            }
            out.advance(uv ? 32 : 24);
            return;
        }
        char* text = out.reserve(256);
        const float values[] = {position.x, position.y, position.z, normal.x,
                                normal.y,   normal.z,   texture.u,  texture.v};
        for (int i = 0; i < (uv ? 8 : 6); ++i)
        {
            text = putNumber(i == 0 ? text : putText(text, " "), values[i]);
        }
        out.advanceTo(putText(text, "\n"));
    }

    void triangle(std::uint64_t a, std::uint64_t b, std::uint64_t c) override
    {
        if (!ascii)
        {
            char* record = out.reserve(13);
            record[0] = 3;
            const std::uint32_t corners[] = {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)};
            std::memcpy(record + 1, corners, 12);
            out.advance(13);
            return;
        }
        char* text = putText(out.reserve(128), "3");
        for (std::uint64_t corner : {a, b, c})
        {
            text = putNumber(putText(text, " "), corner);
        }
        out.advanceTo(putText(text, "\n"));
    }

    bool facesAfterVertices() const override { return true; }

    OutputFile& out;
    bool ascii;
};

} // namespace

std::unique_ptr<MeshWriter> makePlyWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<PlyWriter>(out, shape, style.uv, style.ascii);
}
