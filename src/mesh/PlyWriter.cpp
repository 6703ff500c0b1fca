// PLY: a header with both counts, every vertex, then every face; binary little-endian or text.
// One vertex a position, so the tube is one solid by index: where surfaces crease (a joint, a
// cap's rim) its normal is their mean, and texture coordinates go with each face's corners.
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"
#include "mesh/WeldedWriter.h"

#include <cstring>
#include <string>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary PLY is written in host order");

namespace
{

// A position and a normal, three floats each.
constexpr std::size_t binaryVertexBytes = 24;
// A count and three indices; with uv, a count and three corners' u and v.
constexpr std::size_t binaryFaceBytes[2] = {13, 38};

// Faces index their corners as uint, in either form. A tube has more triangles than vertices,
// so binary STL cannot hold such a mesh either.
constexpr FormatLimit vertexIndices = {"vertices", "PLY", uint32Most, "OBJ or ASCII STL"};

// The header with both counts; `padding` spaces end its comment line, so that a header written
// before the counts are known can be written over with them.
std::string header(bool ascii, bool uv, std::uint64_t vertices, std::uint64_t faces,
                   std::size_t padding = 0)
{
    std::string text = "ply\nformat ";
    text += ascii ? "ascii" : "binary_little_endian";
    text += " 1.0\ncomment tubesweep-mesh" + std::string(padding, ' ') + "\nelement vertex " +
            std::to_string(vertices) +
            "\nproperty float x\nproperty float y\nproperty float z\n"
            "property float nx\nproperty float ny\nproperty float nz\n"
            "element face " +
            std::to_string(faces) + "\nproperty list uchar uint vertex_indices\n";
    if (uv)
    {
        text += "property list uchar float texcoord\n";
    }
    return text + "end_header\n";
}

class PlyWriter : public WeldedWriter
{
public:
    // A body of a file of several paths writes its vertices only; its faces come after every
    // body's vertices, through faces().
    PlyWriter(OutputFile& out, const TubeShape& shape, bool uv, bool ascii, bool body = false)
        : WeldedWriter(shape, uv), out(out), ascii(ascii), body(body)
    {
    }

    void begin() override
    {
        if (!body)
        {
            checkLimit(vertexIndices, layout.vertexCount(), out.name());
            out.write(header(ascii, uv, layout.vertexCount(), layout.triangleCount()));
        }
    }

    void end() override
    {
        if (!body)
        {
            faces(out, 0);
        }
    }

    // Every face, its corners' indices counted from `firstVertex`.
    void faces(OutputFile& into, std::uint64_t firstVertex) const
    {
        layout.allTriangles([&](const Corner& a, const Corner& b, const Corner& c)
                            { triangle(into, firstVertex, a, b, c); });
    }

    const TubeLayout& bodyLayout() const { return layout; }

private:
    void vertex(const Vector3& position, const Vector3& normal) override
    {
        if (!ascii)
        {
            char* record = out.reserve(binaryVertexBytes);
            std::memcpy(record, &position, 12);
            std::memcpy(record + 12, &normal, 12);
            out.advance(binaryVertexBytes);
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

    void triangle(OutputFile& into, std::uint64_t firstVertex, const Corner& a, const Corner& b,
                  const Corner& c) const
    {
        const std::uint32_t indices[] = {std::uint32_t(firstVertex + a.vertex),
                                         std::uint32_t(firstVertex + b.vertex),
                                         std::uint32_t(firstVertex + c.vertex)};
        Texture textures[3];
        if (uv)
        {
            textures[0] = textureAt(a);
            textures[1] = textureAt(b);
            textures[2] = textureAt(c);
        }
        if (!ascii)
        {
            char* record = into.reserve(binaryFaceBytes[true]);
            record[0] = 3;
            std::memcpy(record + 1, indices, 12);
            if (uv)
            {
                record[13] = 6;
                std::memcpy(record + 14, textures, 24);
            }
            into.advance(binaryFaceBytes[uv]);
            return;
        }
        char* text = putText(into.reserve(256), "3");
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
        into.advanceTo(putText(text, "\n"));
    }

    OutputFile& out;
    const bool ascii;
    const bool body;
};

// Every body's vertices, then every body's faces; the counts in the header are written over at
// the end, in a header of the same length.
class PlyRunWriter : public RunWriter
{
public:
    PlyRunWriter(OutputFile& out, const MeshStyle& style)
        : out(out), ascii(style.ascii), uv(style.uv)
    {
    }

    void begin(const std::vector<std::string>&) override
    {
        out.write(header(ascii, uv, 0, 0, 2 * widestCount));
    }

    std::unique_ptr<MeshWriter> body(OutputFile& part, const TubeShape& shape) const override
    {
        return std::make_unique<PlyWriter>(part, shape, uv, ascii, true);
    }

    bool placesBodies() const override { return !ascii; }

    void copy(std::string_view block) override { out.write(block); }

    std::uint64_t admit(const TubeLayout& layout) override
    {
        vertices += layout.vertexCount();
        triangles += layout.triangleCount();
        checkLimit(vertexIndices, vertices, out.name());
        return ascii ? 0 : layout.vertexCount() * binaryVertexBytes;
    }

    void finish(std::unique_ptr<MeshWriter> body) override
    {
        const std::uint64_t firstVertex =
            bodies.empty() ? 0 : firstVertices.back() + bodies.back()->bodyLayout().vertexCount();
        bodies.emplace_back(static_cast<PlyWriter*>(body.release()));
        firstVertices.push_back(firstVertex);
    }

    std::size_t tailCount() const override { return bodies.size(); }

    std::uint64_t tailBytes(std::size_t body) const override
    {
        return bodies[body]->bodyLayout().triangleCount() * binaryFaceBytes[uv];
    }

    void writeTail(std::size_t body, OutputFile& part) const override
    {
        bodies[body]->faces(part, firstVertices[body]);
    }

    void end() override
    {
        const std::size_t reserved = header(ascii, uv, 0, 0, 2 * widestCount).size();
        const std::size_t used = header(ascii, uv, vertices, triangles).size();
        out.writeAt(0, header(ascii, uv, vertices, triangles, reserved - used));
    }

private:
    // Digits of the largest count, less the one a count of 0 has.
    static constexpr std::size_t widestCount = 19;

    OutputFile& out;
    const bool ascii;
    const bool uv;
    std::uint64_t vertices = 0;
    std::uint64_t triangles = 0;
    std::vector<std::unique_ptr<PlyWriter>> bodies; // for their faces, after every vertex
    std::vector<std::uint64_t> firstVertices;       // of each body, in the whole file
};

} // namespace

std::unique_ptr<MeshWriter> makePlyWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<PlyWriter>(out, shape, style.uv, style.ascii);
}

std::unique_ptr<RunWriter> makePlyRunWriter(OutputFile& out, const MeshStyle& style)
{
    return std::make_unique<PlyRunWriter>(out, style);
}
