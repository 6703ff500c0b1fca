// Wavefront OBJ: one v line a position, so the tube is one solid by index; vn and vt lines are
// indexed apart, so a crease or a seam gives a position one normal or texture coordinate a side.
// Faces follow the lines they use.
#include "mesh/MeshWriter.h"
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"
#include "mesh/TubeTexture.h"

#include <algorithm>
#include <cstring>

namespace
{

// A face's corner as a face line names it, counted from 0.
struct Indices
{
    std::uint64_t vertex, texture, normal;
};

// A face line, its corners counted from `first`.
char* putFace(char* text, const Indices (&corners)[3], const Indices& first, bool uv)
{
    text = putText(text, "f");
    for (const Indices& corner : corners)
    {
        text = putNumber(putText(text, " "), first.vertex + corner.vertex + 1);
        text = putText(text, uv ? "/" : "//");
        if (uv)
        {
            text = putText(putNumber(text, first.texture + corner.texture + 1), "/");
        }
        text = putNumber(text, first.normal + corner.normal + 1);
    }
    return putText(text, "\n");
}

// In a body's part a face is held as this byte, which no line of text holds, and its corners'
// Indices, until the part is copied after the bodies before it and its lines' numbers are known.
constexpr char heldFace = '\0';
constexpr std::size_t heldFaceBytes = 1 + sizeof(Indices[3]);
// The longest face line: three corners of three 20-digit numbers.
constexpr std::size_t widestFace = 256;
constexpr const char* fileHeader = "# tubesweep-mesh\n";

class ObjWriter : public MeshWriter
{
public:
    // A body of a file of several paths starts with its object's name and holds its faces back.
    ObjWriter(OutputFile& out, const TubeShape& shape, bool uv, bool body = false)
        : out(out), layout(shape.layout), texture(shape), uv(uv),
          creases(layout.section &&
                  std::find(layout.section->creased.begin(), layout.section->creased.end(), true) !=
                      layout.section->creased.end()),
          capNormals{shape.startCapNormal, shape.endCapNormal}, body(body),
          name(body ? bodyName(shape.pathName, shape.pathPart) : "")
    {
    }

    void begin() override { out.write(body ? "o " + name + "\n" : fileHeader); }

    // The lines of each kind that the body wrote.
    Indices lineCounts() const { return {layout.vertexCount(), textures, normalLines}; }

    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) override
    {
        const bool centres = layout.capVertices() > 0;
        const bool caps[] = {layout.capsRing(true, index), layout.capsRing(false, index)};
        if (caps[0] && centres)
        {
            position(ring.centre);
        }
        if (layout.storesRing(index))
        {
            for (std::uint64_t j = 0; j < layout.sides; ++j)
            {
                position(ring.points[j]);
            }
        }
        if (caps[1] && centres)
        {
            position(ring.centre);
        }

        current = sideIndices(index, ring, normals);
        if (index > 0)
        {
            layout.segmentTriangles(
                index,
                [&](const Corner& a, const Corner& b, const Corner& c) {
                    triangle({sideCorner(index, a), sideCorner(index, b), sideCorner(index, c)});
                });
        }
        for (bool start : {true, false})
        {
            if (layout.capsRing(start, index))
            {
                cap(start);
            }
        }
        previous = current;
    }

    void end() override {}

private:
    using Corner = TubeLayout::Corner;

    // Where a ring's normals and texture coordinates start, counted from 0; a profile's face
    // normals, for the points it creases at, after the point normals.
    struct SideIndices
    {
        std::uint64_t incoming = 0, outgoing = 0, texture = 0;
        std::uint64_t incomingFaces = 0, outgoingFaces = 0;
    };

    // The normals of both sides, once when they are the same (no crease), and the ring's texture
    // coordinates, seam and all.
    SideIndices sideIndices(std::uint64_t index, const TubeRing& ring, const RingNormals& normals)
    {
        SideIndices indices;
        if (layout.closed && layout.isLastRing(index)) // ring 0 again, normals and all
        {
            indices.incoming = loopStart.incoming;
            indices.incomingFaces = loopStart.incomingFaces;
        }
        else if (!normals.incoming.empty())
        {
            indices.incoming = putNormals(normals.incoming);
            indices.incomingFaces = creases ? putNormals(normals.incomingFaces) : 0;
        }
        if (!normals.outgoing.empty())
        {
            const bool same = normals.outgoing == normals.incoming &&
                              normals.outgoingFaces == normals.incomingFaces;
            indices.outgoing = same ? indices.incoming : putNormals(normals.outgoing);
            indices.outgoingFaces =
                same || !creases ? indices.incomingFaces : putNormals(normals.outgoingFaces);
        }
        if (index == 0)
        {
            loopStart = indices;
        }
        indices.texture = textures;
        if (uv)
        {
            for (std::uint64_t j = 0; j < layout.ringEntries(); ++j)
            {
                putTexture(texture.side(ring.u, j));
            }
        }
        return indices;
    }

    Indices sideCorner(std::uint64_t index, const Corner& corner) const
    {
        const bool here = corner.ring == index;
        const std::uint64_t point = layout.pointOf(corner.ring, corner.around);
        const SideIndices& side = here ? current : previous;
        const bool creased = layout.section && layout.section->creased[point];
        const std::uint64_t normal =
            creased ? (here ? side.incomingFaces : side.outgoingFaces) + corner.edge
                    : (here ? side.incoming : side.outgoing) + point;
        return {corner.vertex, side.texture + corner.around, normal};
    }

    // A flat fan with one normal along the axis, its rim the end ring's own positions.
    void cap(bool start)
    {
        const std::uint64_t normal = putNormals({capNormals[start ? 0 : 1]});
        const std::uint64_t centreTexture = textures;
        const std::uint64_t rimTexture = centreTexture + layout.capVertices();
        if (uv)
        {
            if (layout.capVertices() > 0)
            {
                putTexture(texture.cap({0, 0, 0, TubeLayout::Part::capCentre}));
            }
            for (std::uint64_t j = 0; j < layout.sides; ++j)
            {
                putTexture(texture.cap({0, 0, j, TubeLayout::Part::capRim}));
            }
        }
        layout.capTriangles(start,
                            [&](const Corner& a, const Corner& b, const Corner& c)
                            {
                                auto corner = [&](const Corner& at) -> Indices
                                {
                                    return {at.vertex,
                                            at.part == TubeLayout::Part::capCentre
                                                ? centreTexture
                                                : rimTexture + at.around,
                                            normal};
                                };
                                triangle({corner(a), corner(b), corner(c)});
                            });
    }

    void position(const Vector3& point)
    {
        char* text = out.reserve(128);
        out.advanceTo(putText(putVector(putText(text, "v"), point), "\n"));
    }

    // The first one's index.
    std::uint64_t putNormals(const std::vector<Vector3>& normals)
    {
        for (const Vector3& normal : normals)
        {
            char* text = out.reserve(128);
            out.advanceTo(putText(putVector(putText(text, "vn"), normal), "\n"));
        }
        const std::uint64_t first = normalLines;
        normalLines += normals.size();
        return first;
    }

    void putTexture(const Texture& at)
    {
        char* text = putNumber(putText(out.reserve(128), "vt "), at.u);
        out.advanceTo(putText(putNumber(putText(text, " "), at.v), "\n"));
        ++textures;
    }

    void triangle(const Indices (&corners)[3])
    {
        if (body)
        {
            char* record = out.reserve(heldFaceBytes);
            record[0] = heldFace;
            std::memcpy(record + 1, corners, sizeof corners);
            out.advance(heldFaceBytes);
            return;
        }
        out.advanceTo(putFace(out.reserve(widestFace), corners, {0, 0, 0}, uv));
    }

    OutputFile& out;
    const TubeLayout layout;
    const TubeTexture texture;
    const bool uv;
    const bool creases; // a profile's corner sharp enough to take its faces' normals
    const Vector3 capNormals[2];
    std::uint64_t normalLines = 0;
    std::uint64_t textures = 0;
    SideIndices loopStart; // ring 0's normals on the side from the loop's last ring
    SideIndices previous, current;
    const bool body;
    const std::string name;
};

// One object a body, its faces' line numbers counted on from the bodies before it.
class ObjRunWriter : public RunWriter
{
public:
    ObjRunWriter(OutputFile& out, bool uv) : out(out), uv(uv) {}

    void begin(const std::vector<std::string>&) override { out.write(fileHeader); }

    std::unique_ptr<MeshWriter> body(OutputFile& part, const TubeShape& shape) const override
    {
        return std::make_unique<ObjWriter>(part, shape, uv, true);
    }

    void copy(std::string_view block) override
    {
        while (!block.empty())
        {
            const auto held = block.find(heldFace);
            out.write(block.substr(0, held));
            if (held == std::string_view::npos)
            {
                return;
            }
            Indices corners[3];
            std::memcpy(corners, block.data() + held + 1, sizeof corners);
            out.advanceTo(putFace(out.reserve(widestFace), corners, first, uv));
            block.remove_prefix(held + heldFaceBytes);
        }
    }

    std::uint64_t admit(const TubeLayout&) override { return 0; }

    void finish(std::unique_ptr<MeshWriter> body) override
    {
        const Indices counts = static_cast<const ObjWriter&>(*body).lineCounts();
        first = {first.vertex + counts.vertex, first.texture + counts.texture,
                 first.normal + counts.normal};
    }

    void end() override {}

private:
    OutputFile& out;
    const bool uv;
    Indices first = {0, 0, 0}; // the lines the bodies before wrote
};

} // namespace

std::unique_ptr<MeshWriter> makeObjWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<ObjWriter>(out, shape, style.uv);
}

std::unique_ptr<RunWriter> makeObjRunWriter(OutputFile& out, const MeshStyle& style)
{
    return std::make_unique<ObjRunWriter>(out, style.uv);
}
