// STL: each triangle carries its corners' own values, so faces meet exactly; the normal is
// worked out from those corners and their winding.
#include "mesh/MeshWriter.h"
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"
#include "mesh/Vector3d.h"

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary STL is written in host order");

namespace
{

constexpr const char* textFooter = "endsolid tubesweep\n";

// A normal, three corners and an attribute count.
constexpr std::size_t binaryTriangleBytes = 50;

constexpr FormatLimit binaryTriangles = {"triangles", "binary STL", uint32Most, "OBJ or ASCII STL"};

Vector3 faceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3d normal = cross(difference(b, a), difference(c, a));
    const double size = length(normal);
    // Too thin to have a direction: readers take a zero normal as "work it out yourself".
    if (!(size > 0))
    {
        return Vector3();
    }
    return Vector3(float(normal.x / size), float(normal.y / size), float(normal.z / size));
}

class StlWriter : public MeshWriter
{
    using Corner = TubeLayout::Corner;

    // What a layout's list of triangles calls: each corner's point found by `position`. Defined
    // before its callers, for the return type.
    template <typename Position> auto triangles(Position position)
    {
        return [this, position](const Corner& a, const Corner& b, const Corner& c)
        { triangle(position(a), position(b), position(c)); };
    }

public:
    // A body of a file of several paths writes its triangles only.
    StlWriter(OutputFile& out, const TubeLayout& layout, bool ascii, bool body = false)
        : out(out), ascii(ascii), body(body), layout(layout)
    {
    }

    void begin() override
    {
        if (!body)
        {
            writeHeader(out, ascii, layout.triangleCount());
        }
    }

    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals&) override
    {
        if (index > 0)
        {
            layout.segmentTriangles(
                index, triangles(
                           [&](const Corner& corner) -> const Vector3&
                           {
                               const TubeRing& from = corner.ring == index ? ring : previous;
                               return from.points[layout.pointOf(corner.ring, corner.around)];
                           }));
        }
        for (bool start : {true, false})
        {
            if (layout.capsRing(start, index))
            {
                layout.capTriangles(start, triangles(
                                               [&](const Corner& corner) -> const Vector3& {
                                                   return corner.part == TubeLayout::Part::capCentre
                                                              ? ring.centre
                                                              : ring.points[corner.around];
                                               }));
            }
        }
        previous.points = ring.points;
    }

    void end() override
    {
        if (ascii && !body)
        {
            out.write(textFooter);
        }
    }

    // The text form's first line, or the binary form's 84 bytes with the count of triangles.
    static void writeHeader(OutputFile& out, bool ascii, std::uint64_t triangles)
    {
        if (ascii)
        {
            out.write("solid tubesweep\n");
            return;
        }
        checkLimit(binaryTriangles, triangles, out.name());
        // Not "solid ...": readers take a binary file that starts so for text.
        char header[84] = "binary STL from tubesweep-mesh";
        const auto count = static_cast<std::uint32_t>(triangles);
        std::memcpy(header + 80, &count, 4);
        std::memcpy(out.reserve(84), header, 84);
        out.advance(84);
    }

private:
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c)
    {
        const Vector3 normal = faceNormal(a, b, c);
        if (!ascii)
        {
            char* record = out.reserve(binaryTriangleBytes);
            std::memcpy(record, &normal, 12);
            std::memcpy(record + 12, &a, 12);
            std::memcpy(record + 24, &b, 12);
            std::memcpy(record + 36, &c, 12);
            std::memset(record + 48, 0, 2);
            out.advance(binaryTriangleBytes);
            return;
        }
        char* text = out.reserve(512);
        text = putVector(putText(text, " facet normal"), normal);
        text = putText(text, "\n  outer loop\n");
        for (const Vector3* corner : {&a, &b, &c})
        {
            text = putText(putVector(putText(text, "   vertex"), *corner), "\n");
        }
        out.advanceTo(putText(text, "  endloop\n endfacet\n"));
    }

    OutputFile& out;
    bool ascii;
    bool body;
    TubeLayout layout;
    TubeRing previous;
};

// The bodies one after another in one solid, whose count of triangles is filled in at the end.
class StlRunWriter : public RunWriter
{
public:
    StlRunWriter(OutputFile& out, bool ascii) : out(out), ascii(ascii) {}

    void begin(const std::vector<std::string>&) override { StlWriter::writeHeader(out, ascii, 0); }

    std::unique_ptr<MeshWriter> body(OutputFile& part, const TubeShape& shape) const override
    {
        return std::make_unique<StlWriter>(part, shape.layout, ascii, true);
    }

    bool placesBodies() const override { return !ascii; }

    void copy(std::string_view block) override { out.write(block); }

    std::uint64_t admit(const TubeLayout& layout) override
    {
        triangles += layout.triangleCount();
        if (ascii)
        {
            return 0;
        }
        checkLimit(binaryTriangles, triangles, out.name());
        return layout.triangleCount() * binaryTriangleBytes;
    }

    void finish(std::unique_ptr<MeshWriter>) override {}

    void end() override
    {
        if (ascii)
        {
            out.write(textFooter);
            return;
        }
        const auto count = static_cast<std::uint32_t>(triangles);
        out.writeAt(80, std::string_view(reinterpret_cast<const char*>(&count), 4));
    }

private:
    OutputFile& out;
    bool ascii;
    std::uint64_t triangles = 0;
};

} // namespace

std::unique_ptr<MeshWriter> makeStlWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<StlWriter>(out, shape.layout, style.ascii);
}

std::unique_ptr<RunWriter> makeStlRunWriter(OutputFile& out, const MeshStyle& style)
{
    return std::make_unique<StlRunWriter>(out, style.ascii);
}
