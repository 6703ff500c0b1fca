// Small readers for the formats, only as far as tubesweep-mesh's files need: PLY's header is
// read in general, so the properties are found by name wherever they stand.
#include "MeshFile.h"

#include "GlbFile.h"
#include "ToolRun.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>

namespace meshtool
{

namespace
{

// Being [[noreturn]], it lets readMeshFile end in a call to it and readers stop in mid-expression
// without a dummy return value.
[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why)
{
    throw std::runtime_error(path.string() + ": " + why);
}

// Words of a text, numbers as float the way a program reading floats takes them.
class Words
{
public:
    Words(const std::string& text, std::size_t from = 0) : text(text), at(from) {}

    // Gives false once only blanks are left. `at` is then npos, from which the next search finds
    // nothing either, so further calls keep giving false.
    bool next(std::string& word)
    {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos)
        {
            return false;
        }
        // The last word may have no blank after it: find_first_of then gives npos, and min turns
        // that into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        word = text.substr(at, end - at);
        at = end;
        return true;
    }
    // For places where the format demands another word: running out throws here, which also ends
    // loops that wait for a certain word.
    std::string word()
    {
        std::string found;
        if (!next(found))
        {
            throw std::runtime_error("the text ends early");
        }
        return found;
    }
    double number()
    {
        const std::string found = word();
        float value = 0;
        const auto [end, error] = std::from_chars(found.data(), found.data() + found.size(), value);
        // The whole word must be used up. "1.5x" parses as 1.5 but stops before the x, so it is
        // refused rather than cut short.
        if (error != std::errc() || end != found.data() + found.size())
        {
            throw std::runtime_error("not a number: " + found);
        }
        return value;
    }
    // Braces fix the order of evaluation from left to right, so x, y and z are read in file order.
    // As arguments of a plain function call they could be read in any order.
    Point point() { return {number(), number(), number()}; }

private:
    // A reference, not a copy: the text must outlive the reader. readObj therefore makes a new
    // Words for each line and drops it before the next getline.
    const std::string& text;
    std::size_t at;
};

// Joins STL's corners by exact position, as STL readers do: it is the only link between facets.
class Welder
{
public:
    explicit Welder(MeshFile& mesh) : mesh(mesh) {}
    // The size before the push is the index the new position will get: with 5 positions stored, a
    // new point gets 5 and becomes positions[5]. A point seen before gives its old index and adds
    // nothing. -0.0 and 0.0 compare equal, so they join.
    std::uint64_t index(const Point& p)
    {
        const auto [where, added] = seen.emplace(p, mesh.positions.size());
        if (added)
        {
            mesh.positions.push_back(p);
        }
        return where->second;
    }

private:
    MeshFile& mesh;
    std::map<Point, std::uint64_t> seen;
};

// Reads one T at `at` and moves past it; when too few bytes are left it throws and leaves `at`
// where it was. memcpy is needed because the value may stand at an address not aligned for T.
template <typename T> T take(const std::string& bytes, std::size_t& at)
{
    if (at + sizeof(T) > bytes.size())
    {
        throw std::runtime_error("the file ends early");
    }
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

MeshFile readStl(const std::filesystem::path& path, const std::string& bytes)
{
    MeshFile mesh;
    Welder welder(mesh);
    auto facet = [&](const Point& normal, const std::array<Point, 3>& corners)
    {
        mesh.faces.push_back(
            {welder.index(corners[0]), welder.index(corners[1]), welder.index(corners[2])});
        mesh.normals.push_back({normal, normal, normal});
    };
    std::size_t at = 80;
    // A file is binary when its size is just what its count asks for: 2 facets make 84 + 2 * 50 =
    // 184 bytes. The size test must come first, so that take has four bytes to read, and the
    // 64-bit product keeps a large count from wrapping. take also moves `at` to 84, where the
    // facets start.
    const bool binary = bytes.size() >= 84 &&
                        84 + 50 * std::uint64_t(take<std::uint32_t>(bytes, at)) == bytes.size();
    if (binary)
    {
        while (at < bytes.size())
        {
            // The normal and the three corners, 4 * 3 floats or 48 bytes.
            std::array<Point, 4> values;
            for (Point& value : values)
            {
                for (double& coordinate : value)
                {
                    coordinate = take<float>(bytes, at);
                }
            }
            facet(values[0], {values[1], values[2], values[3]});
            // Passes the two bytes that end each 50-byte facet. With the size checked above, the
            // loop then lands exactly on the end.
            at += 2;
        }
        return mesh;
    }
    // Tried only after the size test, since a binary file's free header may begin with "solid" as
    // well.
    if (bytes.rfind("solid", 0) != 0)
    {
        fail(path, "neither binary nor text STL");
    }
    Words words(bytes);
    std::string word;
    while (words.next(word))
    {
        if (word == "facet")
        {
            words.word(); // "normal"
            const Point normal = words.point();
            std::array<Point, 3> corners;
            for (Point& corner : corners)
            {
                // Passes "outer loop" before the first corner. A file that stops here cannot hang
                // the loop, as word() throws at the end.
                while (words.word() != "vertex")
                {
                }
                corner = words.point();
            }
            facet(normal, corners);
        }
    }
    return mesh;
}

// "7", "7//3", "7/2/3": the 1-based indices of a face corner, 0 where there is none.
std::array<std::uint64_t, 3> objCorner(const std::string& word)
{
    // For "7//3" the first field gives 7, the second is empty, so from_chars fails and leaves its
    // 0, and the third gives 3. For "7" alone `at` moves past the end after one field and the
    // other two stay 0.
    std::array<std::uint64_t, 3> indices = {0, 0, 0};
    std::size_t field = 0;
    for (std::size_t at = 0; at <= word.size() && field < 3; ++field)
    {
        const std::size_t slash = std::min(word.find('/', at), word.size());
        std::from_chars(word.data() + at, word.data() + slash, indices[field]);
        at = slash + 1;
    }
    return indices;
}

MeshFile readObj(const std::filesystem::path& path, const std::string& text)
{
    MeshFile mesh;
    std::vector<Point> normals, textures;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        Words words(line);
        std::string kind;
        // An object's name: the indices run on across objects.
        if (!words.next(kind) || kind == "#" || kind == "o")
        {
            continue;
        }
        if (kind == "v")
        {
            mesh.positions.push_back(words.point());
        }
        else if (kind == "vn")
        {
            normals.push_back(words.point());
        }
        else if (kind == "vt")
        {
            textures.push_back({words.number(), words.number(), 0});
        }
        else if (kind == "f")
        {
            std::array<std::uint64_t, 3> face;
            std::array<Point, 3> cornerNormals, cornerTextures;
            for (int i = 0; i < 3; ++i)
            {
                const auto [v, vt, vn] = objCorner(words.word());
                // Indices count from 1, so one equal to the size names the latest line and is
                // good. A corner must have a position, hence v == 0 fails; a vt or vn of 0 only
                // means that the corner has none. A negative index does not parse as unsigned and
                // stays 0, so such a v fails too.
                if (v == 0 || v > mesh.positions.size() || vn > normals.size() ||
                    vt > textures.size())
                {
                    fail(path, "line " + std::to_string(number) + " names a line not yet read");
                }
                face[i] = v - 1;
                cornerNormals[i] = vn ? normals[vn - 1] : Point{};
                cornerTextures[i] = vt ? textures[vt - 1] : Point{};
            }
            mesh.faces.push_back(face);
            mesh.normals.push_back(cornerNormals);
            mesh.textures.push_back(cornerTextures);
        }
        else
        {
            fail(path, "line " + std::to_string(number) + ": unknown line " + kind);
        }
    }
    // The loop adds an entry for each face even when it is all zeros. Clearing them keeps the rule
    // that an empty list means the file has no such values, and a filled one runs parallel to
    // faces.
    if (normals.empty())
    {
        mesh.normals.clear();
    }
    if (textures.empty())
    {
        mesh.textures.clear();
    }
    return mesh;
}

// One property line of the header. Its place in the element's list matters as much as its name, as
// the values stand in the file in that order.
struct PlyProperty
{
    std::string name;
    std::string type;      // of the value, or of a list's items
    std::string countType; // a list's; empty for a single value
};

struct PlyElement
{
    std::string name;
    std::uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

// One element's values in order, each property a list (a single value is a list of one).
class PlyValues
{
public:
    PlyValues(const std::string& bytes, std::size_t at, bool ascii)
        : bytes(bytes), at(at), ascii(ascii), words(bytes, at)
    {
    }

    // A list's count comes first and is read from the same cursor as its items: "3 0 1 2" gives
    // {0, 1, 2}. Each call starts where the last one stopped, so the caller must read each
    // property in header order, wanted or not.
    std::vector<double> read(const PlyProperty& property)
    {
        const std::size_t count =
            property.countType.empty() ? 1 : std::size_t(value(property.countType));
        std::vector<double> values;
        for (std::size_t i = 0; i < count; ++i)
        {
            values.push_back(value(property.type));
        }
        return values;
    }

private:
    // In text the type plays no part and `words` keeps the place; in binary the type decides how
    // many bytes `at` moves. An unknown type has to throw, since without its size nothing after it
    // could be found.
    double value(const std::string& type)
    {
        if (ascii)
        {
            return words.number();
        }
        if (type == "float" || type == "float32")
        {
            return take<float>(bytes, at);
        }
        if (type == "uchar" || type == "uint8")
        {
            return take<std::uint8_t>(bytes, at);
        }
        if (type == "uint" || type == "uint32")
        {
            return take<std::uint32_t>(bytes, at);
        }
        if (type == "int" || type == "int32")
        {
            return take<std::int32_t>(bytes, at);
        }
        throw std::runtime_error("no reader for PLY type " + type);
    }

    const std::string& bytes;
    std::size_t at;
    bool ascii;
    Words words;
};

MeshFile readPly(const std::filesystem::path& path, const std::string& bytes)
{
    const std::size_t headerEnd = bytes.find("end_header\n");
    // rfind with position 0 looks at the start of the file alone, so this asks whether the file
    // begins with "ply".
    if (bytes.rfind("ply\n", 0) != 0 || headerEnd == std::string::npos)
    {
        fail(path, "no PLY header");
    }
    std::vector<PlyElement> elements;
    bool ascii = false;
    std::istringstream header(bytes.substr(0, headerEnd));
    std::string line;
    while (std::getline(header, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "format")
        {
            std::string format;
            words >> format;
            ascii = format == "ascii";
        }
        else if (kind == "element")
        {
            elements.emplace_back();
            words >> elements.back().name >> elements.back().count;
        }
        else if (kind == "property")
        {
            PlyProperty property;
            words >> property.type;
            if (property.type == "list")
            {
                words >> property.countType >> property.type;
            }
            // Both forms end in the name: "property float x" has read one type by now, "property
            // list uchar int vertex_indices" the word list and two types.
            words >> property.name;
            elements.back().properties.push_back(property);
        }
    }

    MeshFile mesh;
    std::vector<Point> vertexNormals, vertexTextures;
    // The values start on the byte right after the header's last newline; in a binary file even
    // one byte off would spoil each number that follows.
    PlyValues values(bytes, headerEnd + std::strlen("end_header\n"), ascii);
    for (const PlyElement& element : elements)
    {
        for (std::uint64_t i = 0; i < element.count; ++i)
        {
            std::map<std::string, std::vector<double>> read;
            // Every property is read, also those of elements other than vertex and face, because
            // that is what moves the cursor to the next element.
            for (const PlyProperty& property : element.properties)
            {
                read[property.name] = values.read(property);
            }
            auto has = [&](const char* name) { return read.count(name) > 0; };
            if (element.name == "vertex")
            {
                mesh.positions.push_back({read["x"][0], read["y"][0], read["z"][0]});
                if (has("nx"))
                {
                    vertexNormals.push_back({read["nx"][0], read["ny"][0], read["nz"][0]});
                }
                if (has("s"))
                {
                    vertexTextures.push_back({read["s"][0], read["t"][0], 0});
                }
            }
            else if (element.name == "face")
            {
                // Without such a property the map makes an empty list here, so the face is refused
                // as one of 0 corners.
                const std::vector<double>& corners = read["vertex_indices"];
                if (corners.size() != 3)
                {
                    fail(path, "a face of " + std::to_string(corners.size()) + " corners");
                }
                std::array<std::uint64_t, 3> face;
                std::array<Point, 3> normals, textures;
                for (int c = 0; c < 3; ++c)
                {
                    face[c] = std::uint64_t(corners[c]);
                    // Checked before the index is used below. It also means that the vertices must
                    // come before the faces that name them.
                    if (face[c] >= mesh.positions.size())
                    {
                        fail(path, "a face names vertex " + std::to_string(face[c]));
                    }
                    normals[c] = vertexNormals.empty() ? Point{} : vertexNormals[face[c]];
                    // Coordinates on the face win over those on the vertices. The list holds u and
                    // v for each corner in turn, so corner 2 takes items 4 and 5.
                    if (has("texcoord"))
                    {
                        textures[c] = {read["texcoord"][2 * c], read["texcoord"][2 * c + 1], 0};
                    }
                    else if (!vertexTextures.empty())
                    {
                        textures[c] = vertexTextures[face[c]];
                    }
                }
                mesh.faces.push_back(face);
                // Added only where the file has normals, so the list is either empty or as long as
                // faces; the textures below follow the same rule.
                if (!vertexNormals.empty())
                {
                    mesh.normals.push_back(normals);
                }
                if (has("texcoord") || !vertexTextures.empty())
                {
                    mesh.textures.push_back(textures);
                }
            }
        }
    }
    return mesh;
}

// Each triangle's corners with their vertices' normals, as GlbFile reads them.
MeshFile fromGlb(const GlbMesh& glb)
{
    MeshFile mesh;
    mesh.positions = glb.positions;
    // Only normals are taken along with the faces: textures stays empty for a GLB.
    for (const auto& triangle : glb.triangles)
    {
        mesh.faces.push_back({triangle[0], triangle[1], triangle[2]});
        mesh.normals.push_back(
            {glb.normals[triangle[0]], glb.normals[triangle[1]], glb.normals[triangle[2]]});
    }
    return mesh;
}

} // namespace

MeshFile readMeshFile(const std::filesystem::path& path)
{
    const std::string bytes = readFile(path);
    std::string extension = path.extension().string();
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes beyond ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Words and take know nothing of the file they read from, so their errors get its path in the
    // catch below.
    try
    {
        if (extension == ".stl")
        {
            return readStl(path, bytes);
        }
        if (extension == ".obj")
        {
            return readObj(path, bytes);
        }
        if (extension == ".ply")
        {
            return readPly(path, bytes);
        }
        if (extension == ".glb")
        {
            return fromGlb(readGlb(path));
        }
    }
    catch (const std::runtime_error& e)
    {
        fail(path, e.what());
    }
    fail(path, "no reader for " + extension);
}

Topology topologyOf(const MeshFile& mesh)
{
    Topology topology;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> faceOf; // directed edges
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
    {
        const auto& face = mesh.faces[f];
        for (int i = 0; i < 3; ++i)
        {
            // A face (4, 7, 9) gives the edges 4-7, 7-9 and 9-4. emplace keeps the first face of
            // an edge, and a later face on the same directed edge is only counted. Two neighbours
            // wound alike run their shared edge in opposite directions, so they do not clash here.
            if (!faceOf.emplace(std::pair{face[i], face[(i + 1) % 3]}, f).second)
            {
                ++topology.repeatedEdges;
            }
        }
    }

    // Parts: faces joined across every edge run both ways.
    std::vector<std::size_t> root(mesh.faces.size());
    // Each face starts as a set of its own; a set is known by the one face that is its own root.
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](std::size_t f)
    {
        while (root[f] != f)
        {
            // Points each face passed at its grandparent, which keeps the chains short for later
            // searches.
            f = root[f] = root[root[f]];
        }
        return f;
    };
    for (const auto& [edge, face] : faceOf)
    {
        const auto back = faceOf.find({edge.second, edge.first});
        if (back == faceOf.end())
        {
            topology.boundary.push_back(edge);
            continue;
        }
        // Each pair of opposite edges comes up twice, once from either side; the second time both
        // roots are the same and nothing changes.
        root[find(face)] = find(back->second);
    }
    for (std::size_t f = 0; f < root.size(); ++f)
    {
        // One root is left in each set, so counting the roots counts the parts; a mesh without
        // faces has 0.
        topology.parts += find(f) == f ? 1 : 0;
    }

    // Sorted in a copy, since faces refer to positions by index. Equal points end up side by side
    // and unique keeps one of each, so three vertices on one spot count as 2 shared.
    std::vector<Point> sorted = mesh.positions;
    std::sort(sorted.begin(), sorted.end());
    topology.sharedPositions =
        sorted.size() - std::size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    return topology;
}

} // namespace meshtool
