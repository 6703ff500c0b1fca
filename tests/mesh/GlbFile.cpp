// Only what the mesh tool writes is read: one primitive a mesh, interleaved attributes.
#include "GlbFile.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace meshtool
{

namespace
{

// Loads a .glb into plain vectors and measures how well its triangles close up. readGlb checks the
// container's lengths first, then has JsonParser turn the JSON chunk into a Json tree, and
// readPrimitive follows that tree's accessors and buffer views into the binary chunk. The
// primitives of successive meshes are appended to one GlbMesh, so a file with many meshes comes
// out as a single triangle list. weldByPosition works on that result alone, counting how triangles
// share edges. Malformed input is reported by throwing.
const Json nullJson;

class JsonParser
{
public:
    explicit JsonParser(const std::string& text) : text(text) {}

    // Exactly one value must fill the text; white space after it is allowed, since a JSON chunk is
    // padded with spaces to a multiple of four bytes.
    Json document()
    {
        Json value = parseValue();
        skipSpace();
        if (at != text.size())
        {
            fail("text after the value");
        }
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("JSON at byte " + std::to_string(at) + ": " + what);
    }

    void skipSpace()
    {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]))
        {
            ++at;
        }
    }

    // Consumes the character only on a match, so callers can try one alternative after another.
    // The white space before it is skipped either way.
    bool take(char c)
    {
        skipSpace();
        if (at < text.size() && text[at] == c)
        {
            ++at;
            return true;
        }
        return false;
    }

    void expect(char c)
    {
        if (!take(c))
        {
            fail(std::string("expected '") + c + "'");
        }
    }

    std::string parseString()
    {
        expect('"');
        std::string value;
        while (at < text.size() && text[at] != '"')
        {
            // The backslash and the character after it are taken as a pair, so the quote in a\"b
            // does not end the string.
            if (text[at] == '\\')
            {
                value += text.substr(at, 2); // kept escaped: names are only compared
                at += 2;
            }
            else
            {
                value += text[at++];
            }
        }
        expect('"');
        return value;
    }

    // Recursive descent: the first character after white space picks the kind, and containers call
    // back here for their contents.
    Json parseValue()
    {
        Json value;
        skipSpace();
        if (take('{'))
        {
            value.kind = Json::Kind::object;
            while (!take('}'))
            {
                // A comma is due before every member but the first. After a comma a key must
                // follow, so {"a":1,} fails in parseString.
                if (!value.members.empty())
                {
                    expect(',');
                }
                std::string key = parseString();
                expect(':');
                value.members[key] = parseValue();
            }
        }
        else if (take('['))
        {
            value.kind = Json::Kind::array;
            while (!take(']'))
            {
                if (!value.items.empty())
                {
                    expect(',');
                }
                value.items.push_back(parseValue());
            }
        }
        else if (at < text.size() && text[at] == '"')
        {
            // The quote was only looked at, not taken, because parseString expects to consume the
            // opening one itself.
            value.kind = Json::Kind::string;
            value.text = parseString();
        }
        else if (text.compare(at, 4, "true") == 0 || text.compare(at, 5, "false") == 0)
        {
            value.kind = Json::Kind::boolean;
            // Stored as 1 or 0. Both this line and the next test the first letter, so the position
            // may move only afterwards.
            value.number = text[at] == 't';
            at += text[at] == 't' ? 4 : 5;
        }
        else
        {
            std::size_t used = 0;
            try
            {
                // The slice keeps each number from copying the whole rest of the text; stod
                // reports how many characters it used.
                value.number = std::stod(text.substr(at, 32), &used);
            }
            catch (const std::exception&)
            {
                fail("no value");
            }
            value.kind = Json::Kind::number;
            at += used;
        }
        return value;
    }

    // Only a reference, so the string must outlive the parser.
    const std::string& text;
    std::size_t at = 0;
};

std::uint32_t uint32At(const std::string& bytes, std::uint64_t offset)
{
    // The offset is 64-bit, so adding to a length near the 32-bit limit cannot wrap round and pass
    // this check.
    if (offset + 4 > bytes.size())
    {
        throw std::runtime_error("file ends inside a length");
    }
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// One component of an accessor, as stored.
double component(const char* at, int componentType)
{
    switch (componentType)
    {
    case 5120:
        return *reinterpret_cast<const std::int8_t*>(at);
    case 5122:
    {
        std::int16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    case 5126:
    {
        float value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
    throw std::runtime_error("component type " + std::to_string(componentType));
}

// One mesh's primitive appended to `mesh`, its indices counted on from the vertices before.
void readPrimitive(const Json& gltf, const Json& primitive, const char* binary, GlbMesh& mesh)
{
    // A VEC3 attribute's values, as stored.
    const auto vectors = [&](const char* name)
    {
        // Every component is widened to double, which holds the 8-bit, 16-bit and float values
        // exactly, so later comparisons of positions are exact too.
        std::vector<std::array<double, 3>> values;
        const Json& accessor = gltf["accessors"][primitive["attributes"][name].count()];
        const Json& view = gltf["bufferViews"][accessor["bufferView"].count()];
        const int type = int(accessor["componentType"].number);
        const std::uint64_t stride = view["byteStride"].count();
        const char* vertex = binary + view["byteOffset"].count() + accessor["byteOffset"].count();
        const int componentBytes = type == 5126 ? 4 : type == 5122 ? 2 : 1;
        for (std::uint64_t i = 0; i < accessor["count"].count(); ++i, vertex += stride)
        {
            values.push_back({component(vertex, type), component(vertex + componentBytes, type),
                              component(vertex + 2 * componentBytes, type)});
        }
        return values;
    };
    // Taken before this mesh's vertices are appended; it is the shift its indices need.
    const std::uint64_t first = mesh.positions.size();
    const auto positions = vectors("POSITION");
    const auto normals = vectors("NORMAL");
    if (normals.size() != positions.size())
    {
        throw std::runtime_error("not a normal a vertex");
    }
    mesh.positions.insert(mesh.positions.end(), positions.begin(), positions.end());
    mesh.normals.insert(mesh.normals.end(), normals.begin(), normals.end());

    const Json& indices = gltf["accessors"][primitive["indices"].count()];
    const Json& indexView = gltf["bufferViews"][indices["bufferView"].count()];
    mesh.indexBytes = indices["componentType"].number == 5123 ? 2 : 4;
    const char* index = binary + indexView["byteOffset"].count();
    for (std::uint64_t i = 0; i < indices["count"].count() / 3; ++i)
    {
        // Must start at zero: a 2-byte index overwrites only half of each corner.
        std::array<std::uint32_t, 3> triangle = {};
        for (std::uint32_t& corner : triangle)
        {
            std::memcpy(&corner, index, mesh.indexBytes);
            index += mesh.indexBytes;
            // Checked against this mesh's own vertex count, before the shift. With 100 vertices
            // already read, index 5 becomes 105.
            if (corner >= positions.size())
            {
                throw std::runtime_error("an index past the vertices");
            }
            corner += static_cast<std::uint32_t>(first);
        }
        mesh.triangles.push_back(triangle);
    }
}

} // namespace

// A missing key gives the shared null value, whose own lookups give null again, so a chain such as
// gltf["nodes"][0]["scale"] needs no checks between steps.
const Json& Json::operator[](const std::string& key) const
{
    const auto found = members.find(key);
    return found == members.end() ? nullJson : found->second;
}

const Json& Json::operator[](std::size_t index) const
{
    return index < items.size() ? items[index] : nullJson;
}

Json parseJson(const std::string& text)
{
    return JsonParser(text).document();
}

GlbMesh readGlb(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    // A file that can't be opened leaves the string empty, so the first uint32At throws.
    if (uint32At(bytes, 0) != 0x46546c67 || uint32At(bytes, 4) != 2)
    {
        throw std::runtime_error("no glTF 2 header");
    }
    if (uint32At(bytes, 8) != bytes.size())
    {
        throw std::runtime_error("the header's length is not the file's");
    }
    GlbMesh mesh;
    mesh.jsonChunkBytes = uint32At(bytes, 12);
    // The JSON text starts at byte 20. If it is 800 bytes long, the binary chunk's length stands
    // at 820, its type at 824 and its data at 828.
    const std::uint64_t binAt = 20 + mesh.jsonChunkBytes;
    if (uint32At(bytes, 16) != 0x4e4f534a || mesh.jsonChunkBytes % 4 != 0 ||
        uint32At(bytes, binAt + 4) != 0x004e4942 ||
        binAt + 8 + uint32At(bytes, binAt) != bytes.size())
    {
        throw std::runtime_error("the chunks are not JSON then BIN, each padded, to the end");
    }
    mesh.gltf = parseJson(bytes.substr(20, mesh.jsonChunkBytes));
    // Points into the local string, which stays alive through the loop below; readPrimitive copies
    // the values out, so the returned mesh keeps no pointer to it.
    const char* binary = bytes.data() + binAt + 8;

    const Json& gltf = mesh.gltf;
    for (std::size_t m = 0; m < gltf["meshes"].items.size(); ++m)
    {
        readPrimitive(gltf, gltf["meshes"][m]["primitives"][0], binary, mesh);
    }
    return mesh;
}

Welded weldByPosition(const GlbMesh& mesh, bool weld)
{
    std::map<std::array<double, 3>, std::uint64_t> ids;
    std::vector<std::uint64_t> welded;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    {
        // emplace leaves an existing entry alone and returns it, so a repeated position gets its
        // first id: positions A, B, A become 0, 1, 0.
        welded.push_back(weld ? ids.emplace(mesh.positions[i], ids.size()).first->second : i);
    }
    // Each undirected edge: how often it runs from its lower end and from its upper end.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<int, int>> edges;
    Welded result;
    for (const auto& t : mesh.triangles)
    {
        for (int k = 0; k < 3; ++k)
        {
            // Triangle 0, 1, 2 runs 0 to 1 and 1 to 2 upwards, and 2 to 0 downwards. A neighbour
            // turned the same way runs along their shared edge in the opposite direction.
            const std::uint64_t a = welded[t[k]], b = welded[t[(k + 1) % 3]];
            auto& uses = edges[{std::min(a, b), std::max(a, b)}];
            ++(a < b ? uses.first : uses.second);
        }
        const auto& p = mesh.positions[t[0]];
        const auto& q = mesh.positions[t[1]];
        const auto& r = mesh.positions[t[2]];
        // Signed volume of the tetrahedron from the origin to this triangle; over a closed surface
        // the parts outside cancel. Corners (1,0,0), (0,1,0), (0,0,1) add 1/6. It uses positions
        // as stored, so quantised meshes give it in grid units.
        result.volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                          p[2] * (q[0] * r[1] - q[1] * r[0])) /
                         6;
    }
    for (const auto& [edge, uses] : edges)
    {
        // Each edge lands in at most one count. Two uses are sound only as one each way; 2 and 0,
        // or 0 and 2, mean the neighbours face opposite ways.
        const int total = uses.first + uses.second;
        result.openEdges += total == 1;
        result.misturnedEdges += total == 2 && uses.first != 1;
        result.overusedEdges += total > 2;
    }
    return result;
}

} // namespace meshtool
