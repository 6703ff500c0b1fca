// Binary glTF 2.0: one mesh under one node and one scene, the vertices interleaved and then the
// indices in the binary chunk. The JSON chunk comes first but its bounds are known only at the
// end, so a region wide enough for it is reserved at the start and written over last.
#include "mesh/MeshWriter.h"
#include "mesh/OutputFile.h"
#include "mesh/SurfaceNormals.h"
#include "mesh/TubeTexture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "glTF's binary chunk is in host order");

namespace
{

constexpr std::uint32_t glbMagic = 0x46546c67; // "glTF"
constexpr std::uint32_t glbVersion = 2;
constexpr std::uint32_t jsonChunkType = 0x4e4f534a; // "JSON"
constexpr std::uint32_t binChunkType = 0x004e4942;  // "BIN\0"
constexpr std::uint64_t fileHeaderBytes = 12;
constexpr std::uint64_t chunkHeaderBytes = 8;

// Every length in the file is a uint32, the file's own included.
constexpr FormatLimit fileBytes = {"bytes", "binary glTF", uint32Most, "PLY or OBJ"};
// The largest value of an index type means no vertex (a strip's restart), so 16-bit indices
// reach 65535 vertices.
constexpr std::uint64_t mostShortIndexedVertices = 0xffff;

// componentType values, as OpenGL numbers them.
constexpr int int8Type = 5120;
constexpr int int16Type = 5122;
constexpr int uint16Type = 5123;
constexpr int uint32Type = 5125;
constexpr int floatType = 5126;

// The widest number() writes: a double's shortest exact text.
constexpr std::size_t widestNumber = 24;

std::uint64_t padded(std::uint64_t bytes)
{
    return (bytes + 3) & ~std::uint64_t(3);
}

// The shortest text that reads back as exactly `value`: a float's bounds stay exact.
std::string number(double value)
{
    char text[widestNumber + 8];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::size_t utf8Length(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    if (length == 0 || at + length > text.size())
    {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        if (static_cast<unsigned char>(text[at + i]) >> 6 != 2)
        {
            return 0;
        }
    }
    return length;
}

// A JSON string; a byte that is no part of UTF-8 (a file name may hold any) becomes U+FFFD.
std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = utf8Length(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        if (length == 0)
        {
            quoted += "\\ufffd";
            ++at;
            continue;
        }
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
        }
        if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        }
        else
        {
            quoted.append(text, at, length);
        }
        at += length;
    }
    return quoted + "\"";
}

void putUint32(char* at, std::uint64_t value)
{
    const auto field = static_cast<std::uint32_t>(value);
    std::memcpy(at, &field, 4);
}

struct Box
{
    double min[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double max[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                     std::numeric_limits<double>::lowest()};

    void add(const double (&point)[3])
    {
        for (int i = 0; i < 3; ++i)
        {
            min[i] = std::min(min[i], point[i]);
            max[i] = std::max(max[i], point[i]);
        }
    }
};

// One attribute of the interleaved vertex, in either form.
struct Attribute
{
    const char* name;
    const char* type;
    std::uint64_t offset;
    int componentType;
    std::uint64_t quantizedOffset;
    int quantizedType; // normalised integers
};

const Attribute attributes[] = {
    {"POSITION", "VEC3", 0, floatType, 0, int16Type},
    {"NORMAL", "VEC3", 12, floatType, 8, int8Type},
    {"TEXCOORD_0", "VEC2", 24, floatType, 12, uint16Type},
};
// A vertex's bytes, each attribute starting on 4 bytes: 24 or 32 bytes, 12 or 16 quantised.
constexpr std::uint64_t vertexBytes[2][2] = {{24, 32}, {12, 16}};

template <typename Integer> Integer quantized(double value, double most)
{
    return static_cast<Integer>(std::lround(std::clamp(value, -most, most)));
}

// glTF has one index for every attribute, so a vertex has one normal and one texture coordinate:
// each cap's fan has a rim of its own with the cap's normal, with texture coordinates every
// ring has each loop's first point again at v = 1 and a closed loop's ring 0 comes again at
// u = 1, and a profile's creased point has a vertex for each of its two faces. Vertices in
// order: the start cap (centre, then rim), the rings, the end cap; in a ring, a vertex each
// `around` (or each point, without seams), then the creased points' second ones.
class SplitVertices
{
public:
    // What a ring's vertex holds: which point, its `around`, and the edge whose face's normal
    // it takes (noEdge: the point's own).
    struct Slot
    {
        std::uint64_t point, around, edge;
    };
    static constexpr std::uint64_t noEdge = ~std::uint64_t(0);

    SplitVertices(const TubeLayout& layout, bool seams) : layout(layout), seams(seams)
    {
        const std::vector<bool>* creased = layout.section ? &layout.section->creased : nullptr;
        std::vector<Slot> second; // the face before each creased point that needs a vertex more
        secondOf.assign(layout.sides, noEdge);
        std::uint64_t first = 0, around = 0;
        for (std::uint64_t k = 0; k < layout.loopCount(); ++k)
        {
            const std::uint64_t size = layout.section ? layout.section->loopSizes[k] : layout.sides;
            for (std::uint64_t i = 0; i < size + (seams ? 1 : 0); ++i, ++around)
            {
                const std::uint64_t point = first + i % size;
                const std::uint64_t before = first + (i + size - 1) % size;
                const bool sharp = creased && (*creased)[point];
                // The seam's end is the face before's vertex already.
                slots.push_back({point, around, !sharp ? noEdge : i == size ? before : point});
                if (sharp && i > 0 && i < size)
                {
                    secondOf[point] = second.size();
                    second.push_back({point, around, before});
                }
                if (sharp && i == 0 && !seams)
                {
                    secondOf[point] = second.size();
                    second.push_back({point, around, first + size - 1});
                }
            }
            around += seams ? 0 : 1;
            first += size;
        }
        primary = slots.size();
        slots.insert(slots.end(), second.begin(), second.end());
    }

    const std::vector<Slot>& ringSlots() const { return slots; }
    std::uint64_t ringVertices() const { return slots.size(); }
    std::uint64_t storedRings() const { return seams ? layout.rings : layout.storedRings(); }
    std::uint64_t capVertices() const
    {
        return layout.caps ? layout.sides + layout.capVertices() : 0;
    }
    std::uint64_t count() const { return 2 * capVertices() + storedRings() * ringVertices(); }
    std::uint64_t triangleCount() const { return layout.triangleCount(); }
    bool storesRing(std::uint64_t ring) const { return ring < storedRings(); }

    std::uint64_t capBase(bool start) const
    {
        return start ? 0 : capVertices() + storedRings() * ringVertices();
    }

    std::uint64_t of(const TubeLayout::Corner& corner) const
    {
        const bool start = corner.ring == layout.capRing(true);
        switch (corner.part)
        {
        case TubeLayout::Part::capCentre:
            return capBase(start);
        case TubeLayout::Part::capRim:
            return capBase(start) + layout.capVertices() + corner.around;
        case TubeLayout::Part::side:
            break;
        }
        const std::uint64_t ring = storesRing(corner.ring) ? corner.ring : 0;
        const std::uint64_t base = capVertices() + ring * ringVertices();
        const std::uint64_t point = layout.pointOf(corner.ring, corner.around);
        // A corner at the end of its face's edge, on a creased point: the face before's vertex.
        if (corner.edge != point && secondOf[point] != noEdge)
        {
            return base + primary + secondOf[point];
        }
        return base + (seams ? corner.around : point);
    }

private:
    TubeLayout layout;
    bool seams;
    std::vector<Slot> slots;
    std::uint64_t primary = 0;           // the slots before the creased points' second ones
    std::vector<std::uint64_t> secondOf; // each point's second vertex among those, or noEdge
};

// The normal of the face of the edge from point `edge`: the mean of the ring's two sides'.
Vector3 faceNormal(const RingNormals& normals, std::uint64_t edge)
{
    if (normals.incomingFaces.empty() || normals.outgoingFaces.empty())
    {
        return normals.incomingFaces.empty() ? normals.outgoingFaces[edge]
                                             : normals.incomingFaces[edge];
    }
    return creaseNormal(normals.incomingFaces[edge], normals.outgoingFaces[edge]);
}

bool shortIndexed(const SplitVertices& vertices)
{
    return vertices.count() <= mostShortIndexedVertices;
}

std::uint64_t indexBytesOf(const SplitVertices& vertices)
{
    return vertices.triangleCount() * 3 * (shortIndexed(vertices) ? 2 : 4);
}

// A mesh's part of the binary chunk: its vertices, then its indices padded to 4 bytes.
std::uint64_t binaryBytesOf(const SplitVertices& vertices, std::uint64_t stride)
{
    return vertices.count() * stride + padded(indexBytesOf(vertices));
}

// What the JSON says of one mesh, every number as it is written, so that the JSON of meshes
// still unwritten can be sized with the widest text of each.
struct MeshEntry
{
    std::string name;
    std::string vertices;
    std::string indices;
    std::string vertexOffset; // in the buffer; empty for none, as at its start
    std::string vertexBytes;
    std::string indexOffset;
    std::string indexBytes;
    bool shortIndices;
    std::array<std::string, 3> min, max;    // of the positions as stored
    std::array<std::string, 3> translation; // with quantisation: where the grid's centre is
    std::string scale;                      // and its half size
};

// Wide enough for any count or offset a file holds, and for any number().
const std::string widestCount(20, '9');
const std::string widestDouble(widestNumber, '0');

std::string list(const std::array<std::string, 3>& values)
{
    return "[" + values[0] + "," + values[1] + "," + values[2] + "]";
}

// One node and one mesh an entry, each mesh's vertices interleaved in a buffer view and its
// indices in the next.
std::string json(const std::vector<MeshEntry>& meshes, const std::string& bufferBytes,
                 std::uint64_t stride, bool quantize, bool uv)
{
    std::string text = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"tubesweep-mesh\"},";
    if (quantize)
    {
        text += "\"extensionsUsed\":[\"KHR_mesh_quantization\"],"
                "\"extensionsRequired\":[\"KHR_mesh_quantization\"],";
    }
    std::string nodes, meshList, views, accessors;
    const std::size_t used = uv ? 3 : 2;
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const MeshEntry& mesh = meshes[m];
        const std::string separator = m ? "," : "";
        const std::string number = std::to_string(m);
        nodes += separator + "{\"name\":" + jsonString(mesh.name) + ",\"mesh\":" + number;
        if (quantize)
        {
            const std::string& s = mesh.scale;
            nodes += ",\"translation\":" + list(mesh.translation) + ",\"scale\":" + list({s, s, s});
        }
        nodes += "}";
        const std::size_t firstAccessor = m * (used + 1);
        meshList +=
            separator + "{\"name\":" + jsonString(mesh.name) + ",\"primitives\":[{\"attributes\":{";
        for (std::size_t i = 0; i < used; ++i)
        {
            const Attribute& attribute = attributes[i];
            meshList += (i ? ",\"" : "\"") + std::string(attribute.name) +
                        "\":" + std::to_string(firstAccessor + i);
            accessors +=
                (firstAccessor + i ? ",{\"bufferView\":" : "{\"bufferView\":") +
                std::to_string(2 * m) + ",\"byteOffset\":" +
                std::to_string(quantize ? attribute.quantizedOffset : attribute.offset) +
                ",\"componentType\":" +
                std::to_string(quantize ? attribute.quantizedType : attribute.componentType);
            if (quantize)
            {
                accessors += ",\"normalized\":true";
            }
            accessors += ",\"count\":" + mesh.vertices + ",\"type\":\"" + attribute.type + "\"";
            if (i == 0)
            {
                accessors += ",\"min\":" + list(mesh.min) + ",\"max\":" + list(mesh.max);
            }
            accessors += "}";
        }
        accessors += ",{\"bufferView\":" + std::to_string(2 * m + 1) + ",\"componentType\":" +
                     std::to_string(mesh.shortIndices ? uint16Type : uint32Type) +
                     ",\"count\":" + mesh.indices + ",\"type\":\"SCALAR\"}";
        meshList += "},\"indices\":" + std::to_string(firstAccessor + used) + ",\"mode\":4}]}";
        views += separator + "{\"buffer\":0," +
                 (mesh.vertexOffset.empty() ? "" : "\"byteOffset\":" + mesh.vertexOffset + ",") +
                 "\"byteLength\":" + mesh.vertexBytes +
                 ",\"byteStride\":" + std::to_string(stride) +
                 ",\"target\":34962},{\"buffer\":0,\"byteOffset\":" + mesh.indexOffset +
                 ",\"byteLength\":" + mesh.indexBytes + ",\"target\":34963}";
    }
    std::string scene;
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        scene += (m ? "," : "") + std::to_string(m);
    }
    text += "\"scene\":0,\"scenes\":[{\"nodes\":[" + scene + "]}],\"nodes\":[" + nodes +
            "],\"meshes\":[" + meshList + "]";
    text += ",\"buffers\":[{\"byteLength\":" + bufferBytes + "}]";
    text += ",\"bufferViews\":[" + views + "]";
    return text + ",\"accessors\":[" + accessors + "]}";
}

void putFileHeader(OutputFile& out, std::uint64_t total, std::uint64_t jsonBytes)
{
    char* header = out.reserve(fileHeaderBytes + chunkHeaderBytes);
    putUint32(header, glbMagic);
    putUint32(header + 4, glbVersion);
    putUint32(header + 8, total);
    putUint32(header + 12, jsonBytes);
    putUint32(header + 16, jsonChunkType);
    out.advance(fileHeaderBytes + chunkHeaderBytes);
    out.write(std::string(jsonBytes, ' '));
}

void putBinaryHeader(OutputFile& out, std::uint64_t binaryBytes)
{
    char* binary = out.reserve(chunkHeaderBytes);
    putUint32(binary, binaryBytes);
    putUint32(binary + 4, binChunkType);
    out.advance(chunkHeaderBytes);
}

// The JSON, padded with spaces to the region reserved for it, over that region.
void writeJson(OutputFile& out, std::string text, std::uint64_t jsonBytes)
{
    text.resize(jsonBytes, ' ');
    out.writeAt(fileHeaderBytes + chunkHeaderBytes, text);
}

class GlbWriter : public MeshWriter
{
public:
    // A body of a file of several paths writes its vertices and indices only.
    GlbWriter(OutputFile& out, const TubeShape& shape, const MeshStyle& style, bool body = false)
        : out(out), layout(shape.layout), vertices(shape.layout, style.uv), texture(shape),
          uv(style.uv),
          quantize(style.quantize), capNormals{shape.startCapNormal, shape.endCapNormal},
          name(bodyName(shape.pathName, shape.pathPart)), stride(vertexBytes[quantize][uv]),
          shortIndices(shortIndexed(vertices)), body(body)
    {
    }

    bool measuresFirst() const override { return quantize; }

    void measure(const TubeRing& ring) override
    {
        for (const Vector3& p : ring.points)
        {
            grid.add({p.x, p.y, p.z});
        }
    }

    void begin() override
    {
        if (quantize)
        {
            // One scale for every axis, so the normals need no correction for the node's.
            for (int i = 0; i < 3; ++i)
            {
                centre[i] = (grid.min[i] + grid.max[i]) / 2;
                halfSize = std::max(halfSize, (grid.max[i] - grid.min[i]) / 2);
            }
            if (!(halfSize > 0))
            {
                halfSize = 1;
            }
        }
        if (body)
        {
            return;
        }
        const std::array<std::string, 3> widest = {widestDouble, widestDouble, widestDouble};
        jsonBytes = padded(
            json({entry(0, widest, widest)}, std::to_string(binaryBytes()), stride, quantize, uv)
                .size());
        const std::uint64_t total =
            fileHeaderBytes + 2 * chunkHeaderBytes + jsonBytes + binaryBytes();
        checkLimit(fileBytes, total, out.name());
        putFileHeader(out, total, jsonBytes);
        putBinaryHeader(out, binaryBytes());
    }

    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) override
    {
        if (layout.capsRing(true, index))
        {
            cap(true, ring);
        }
        if (vertices.storesRing(index))
        {
            const bool loopsBack = layout.closed && layout.isLastRing(index);
            const auto& slots = vertices.ringSlots();
            for (std::size_t s = 0; s < slots.size(); ++s)
            {
                const SplitVertices::Slot& slot = slots[s];
                // A twisted loop's last ring lies on ring 0's points turned by its shift, which
                // a profile never has: there each slot is its point's.
                const std::uint64_t point =
                    loopsBack ? (slot.point + layout.seamShift) % layout.sides : slot.point;
                const Vector3 normal = loopsBack ? loopStart[layout.seamShift == 0 ? s : point]
                                       : slot.edge == SplitVertices::noEdge
                                           ? pointNormal(normals, slot.point)
                                           : faceNormal(normals, slot.edge);
                vertex(ring.points[point], normal, texture.side(ring.u, slot.around));
                if (index == 0 && layout.closed && uv)
                {
                    loopStart.push_back(normal);
                }
            }
        }
        if (layout.capsRing(false, index))
        {
            cap(false, ring);
        }
    }

    void end() override
    {
        layout.allTriangles([this](const Corner& a, const Corner& b, const Corner& c)
                            { triangle(vertices.of(a), vertices.of(b), vertices.of(c)); });
        const std::uint64_t padding = padded(indexBytes()) - indexBytes();
        std::memset(out.reserve(padding), 0, padding);
        out.advance(padding);

        if (!body)
        {
            writeJson(out,
                      json({writtenEntry(0)}, std::to_string(binaryBytes()), stride, quantize, uv),
                      jsonBytes);
        }
    }

    std::uint64_t binaryBytes() const { return binaryBytesOf(vertices, stride); }

    // This mesh's entry, its vertices at `offset` in the buffer, with the bounds it has.
    MeshEntry writtenEntry(std::uint64_t offset) const
    {
        std::array<std::string, 3> min, max;
        for (int i = 0; i < 3; ++i)
        {
            min[i] = number(written.min[i]);
            max[i] = number(written.max[i]);
        }
        return entry(offset, min, max);
    }

private:
    using Corner = TubeLayout::Corner;

    // A flat fan's centre and rim (a profile's cap: its rim), every vertex with the cap's normal.
    void cap(bool start, const TubeRing& rim)
    {
        const Vector3& normal = capNormals[start ? 0 : 1];
        if (layout.capVertices() > 0)
        {
            vertex(rim.centre, normal, texture.cap({0, 0, 0, TubeLayout::Part::capCentre}));
        }
        for (std::uint64_t j = 0; j < layout.sides; ++j)
        {
            vertex(rim.points[j], normal, texture.cap({0, 0, j, TubeLayout::Part::capRim}));
        }
    }

    void vertex(const Vector3& position, const Vector3& normal, const Texture& at)
    {
        char* record = out.reserve(stride);
        std::memset(record, 0, stride);
        if (quantize)
        {
            const double p[3] = {position.x, position.y, position.z};
            const double n[3] = {normal.x, normal.y, normal.z};
            double stored[3];
            for (int i = 0; i < 3; ++i)
            {
                const auto q =
                    quantized<std::int16_t>((p[i] - centre[i]) / halfSize * 32767, 32767);
                std::memcpy(record + 2 * i, &q, 2);
                stored[i] = q;
                record[8 + i] = quantized<std::int8_t>(n[i] * 127, 127);
            }
            written.add(stored);
            const std::uint16_t t[2] = {quantized<std::uint16_t>(at.u * 65535.0, 65535),
                                        quantized<std::uint16_t>(at.v * 65535.0, 65535)};
            std::memcpy(record + 12, t, uv ? 4 : 0);
        }
        else
        {
            written.add({position.x, position.y, position.z});
            std::memcpy(record, &position, 12);
            std::memcpy(record + 12, &normal, 12);
            std::memcpy(record + 24, &at, uv ? 8 : 0);
        }
        out.advance(stride);
    }

    void triangle(std::uint64_t a, std::uint64_t b, std::uint64_t c)
    {
        char* record = out.reserve(12);
        if (shortIndices)
        {
            const std::uint16_t corners[] = {std::uint16_t(a), std::uint16_t(b), std::uint16_t(c)};
            std::memcpy(record, corners, 6);
            out.advance(6);
        }
        else
        {
            const std::uint32_t corners[] = {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)};
            std::memcpy(record, corners, 12);
            out.advance(12);
        }
    }

    std::uint64_t vertexBufferBytes() const { return vertices.count() * stride; }
    std::uint64_t indexBytes() const { return indexBytesOf(vertices); }
    MeshEntry entry(std::uint64_t offset, const std::array<std::string, 3>& min,
                    const std::array<std::string, 3>& max) const
    {
        return {name,
                std::to_string(vertices.count()),
                std::to_string(layout.triangleCount() * 3),
                offset == 0 ? "" : std::to_string(offset),
                std::to_string(vertexBufferBytes()),
                std::to_string(offset + vertexBufferBytes()),
                std::to_string(indexBytes()),
                shortIndices,
                min,
                max,
                {number(centre[0]), number(centre[1]), number(centre[2])},
                number(halfSize)};
    }

    OutputFile& out;
    const TubeLayout layout;
    const SplitVertices vertices;
    const TubeTexture texture;
    const bool uv;
    const bool quantize;
    const Vector3 capNormals[2];
    const std::string name;
    const std::uint64_t stride;
    const bool shortIndices;
    Box grid;              // round every ring, measured first: what the quantised grid spans
    double centre[3] = {}; // of the grid, and its half size on its longest axis
    double halfSize = 0;
    Box written; // of the positions as stored, for the accessor's bounds
    std::uint64_t jsonBytes = 0;
    std::vector<Vector3> loopStart; // a closed loop's ring 0's normals, for its seam at u = 1
    const bool body;
};

// One mesh a body, each under a node of its own in the one scene: the JSON's region is sized
// for every body's name with the widest numbers, and written over at the end.
class GlbRunWriter : public RunWriter
{
public:
    GlbRunWriter(OutputFile& out, const MeshStyle& style) : out(out), style(style) {}

    bool namesFirst() const override { return true; }

    void begin(const std::vector<std::string>& names) override
    {
        const std::array<std::string, 3> widest = {widestDouble, widestDouble, widestDouble};
        std::vector<MeshEntry> widestMeshes;
        for (std::size_t m = 0; m < names.size(); ++m)
        {
            widestMeshes.push_back({names[m], widestCount, widestCount, m == 0 ? "" : widestCount,
                                    widestCount, widestCount, widestCount, false, widest, widest,
                                    widest, widestDouble});
        }
        jsonBytes =
            padded(json(widestMeshes, widestCount, stride(), style.quantize, style.uv).size());
        putFileHeader(out, 0, jsonBytes);
        putBinaryHeader(out, 0);
    }

    std::unique_ptr<MeshWriter> body(OutputFile& part, const TubeShape& shape) const override
    {
        return std::make_unique<GlbWriter>(part, shape, style, true);
    }

    bool placesBodies() const override { return true; }

    void copy(std::string_view block) override { out.write(block); }

    std::uint64_t admit(const TubeLayout& layout) override
    {
        const std::uint64_t bytes = binaryBytesOf({layout, style.uv}, stride());
        admittedBytes += bytes;
        checkLimit(fileBytes, fileHeaderBytes + 2 * chunkHeaderBytes + jsonBytes + admittedBytes,
                   out.name());
        return bytes;
    }

    void finish(std::unique_ptr<MeshWriter> body) override
    {
        const auto& mesh = static_cast<const GlbWriter&>(*body);
        meshes.push_back(mesh.writtenEntry(binaryBytes));
        binaryBytes += mesh.binaryBytes();
    }

    void end() override
    {
        writeJson(out,
                  json(meshes, std::to_string(binaryBytes), stride(), style.quantize, style.uv),
                  jsonBytes);
        char lengths[4];
        putUint32(lengths, totalBytes());
        out.writeAt(8, std::string_view(lengths, 4));
        putUint32(lengths, binaryBytes);
        out.writeAt(fileHeaderBytes + chunkHeaderBytes + jsonBytes, std::string_view(lengths, 4));
    }

private:
    std::uint64_t stride() const { return vertexBytes[style.quantize][style.uv]; }
    std::uint64_t totalBytes() const
    {
        return fileHeaderBytes + 2 * chunkHeaderBytes + jsonBytes + binaryBytes;
    }

    OutputFile& out;
    const MeshStyle style;
    std::uint64_t jsonBytes = 0;
    std::uint64_t binaryBytes = 0;   // of the bodies written so far
    std::uint64_t admittedBytes = 0; // with the one being written
    std::vector<MeshEntry> meshes;
};

} // namespace

std::unique_ptr<MeshWriter> makeGlbWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<GlbWriter>(out, shape, style);
}

std::unique_ptr<RunWriter> makeGlbRunWriter(OutputFile& out, const MeshStyle& style)
{
    return std::make_unique<GlbRunWriter>(out, style);
}
