// The format table, and the words the options and the help make of it.
#include "mesh/MeshFormats.h"

#include "mesh/Errors.h"

#include <cctype>

// Each defined in its own file, StlWriter.cpp and so on; only the table calls them.
std::unique_ptr<MeshWriter> makeStlWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style);
std::unique_ptr<RunWriter> makeStlRunWriter(OutputFile& out, const MeshStyle& style);
std::unique_ptr<MeshWriter> makeObjWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style);
std::unique_ptr<RunWriter> makeObjRunWriter(OutputFile& out, const MeshStyle& style);
std::unique_ptr<MeshWriter> makePlyWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style);
std::unique_ptr<RunWriter> makePlyRunWriter(OutputFile& out, const MeshStyle& style);
std::unique_ptr<MeshWriter> makeGlbWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style);
std::unique_ptr<RunWriter> makeGlbRunWriter(OutputFile& out, const MeshStyle& style);

namespace
{

// "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& items, const char* conjunction)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
        {
            // The conjunction goes before the last item only: three items get ", " and then " or
            // ", two get just " or ", and one gets neither. An empty list gives an empty string.
            text += i + 1 == items.size() ? std::string(" ") + conjunction + " " : ", ";
        }
        text += items[i];
    }
    return text;
}

std::string lowerCaseExtension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    std::string extension;
    // A dot counts only after the last slash, so "runs.v2/tube" has no extension while
    // "runs.v2/tube.OBJ" gives "obj". A name that ends in its dot also gives an empty string.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        for (char c : path.substr(dot + 1))
        {
            // The cast to unsigned char matters: tolower is undefined for the negative values a
            // plain char may hold in a non-ASCII name.
            extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return extension;
}

} // namespace

const std::vector<MeshFormat>& meshFormats()
{
    // Built once, on the first call, and never changed, so references to its rows stay valid for
    // as long as the program runs, as formatOf() needs. The four flags in a row are matched by
    // position (text form, texture coordinates, vertex normals, quantization), and swapping two
    // would still compile. The order of the rows is the order in which the help and the messages
    // list the formats.
    static const std::vector<MeshFormat> formats = {
        {"stl", "STL", "binary STL", "positions; each facet has its own normal", true, false, false,
         false, makeStlWriter, makeStlRunWriter},
        {"obj", "OBJ", "Wavefront OBJ (text)",
         "each position once; the surface's own normals and, with --uv, texture coordinates,\n"
         "indexed apart: at a crease (a joint, a cap's rim, a profile's corner) and at the seam\n"
         "each side has its own",
         false, true, true, false, makeObjWriter, makeObjRunWriter},
        {"ply", "PLY", "binary little-endian PLY",
         "one vertex a position, its normal the mean of the surfaces that meet there; with --uv\n"
         "texture coordinates on each face's corners (texcoord), as a seam's vertex has two;\n"
         "Blender's PLY importer skips these: write OBJ for textures in Blender",
         true, true, true, false, makePlyWriter, makePlyRunWriter},
        {"glb", "GLB", "binary glTF 2.0",
         "one indexed mesh a path, each under a node in one scene, 16-bit indices up to 65535\n"
         "vertices a mesh; one index for every attribute, so the caps' rims, the --uv seam and a\n"
         "profile's corners have vertices of their own (one solid once welded by position); at a\n"
         "joint the normal is the mean",
         false, true, true, true, makeGlbWriter, makeGlbRunWriter},
    };
    return formats;
}

const MeshFormat& formatOf(const std::string& path)
{
    const std::string extension = lowerCaseExtension(path);
    std::vector<std::string> extensions;
    for (const MeshFormat& format : meshFormats())
    {
        if (extension == format.extension)
        {
            return format;
        }
        // Gathered along the way, so by the time no row has matched the list is complete and the
        // message ends "name it .stl, .obj, .ply or .glb".
        extensions.push_back(std::string(".") + format.extension);
    }
    throw UsageError("cannot tell the format of " + path + ": name it " + listed(extensions, "or"));
}

std::string formatNames(bool MeshFormat::*feature, const char* conjunction)
{
    std::vector<std::string> names;
    for (const MeshFormat& format : meshFormats())
    {
        // The caller picks the flag by pointer to member, so one function serves them all:
        // &MeshFormat::textForm with "or" gives "STL or PLY".
        if (format.*feature)
        {
            names.push_back(format.name);
        }
    }
    return listed(names, conjunction);
}

std::string formatList()
{
    // Lines that fit a terminal, under the help's first line, which starts at column 16.
    constexpr std::size_t widestLine = 80 - 15;
    std::string text, line;
    for (const MeshFormat& format : meshFormats())
    {
        const std::string item = "." + std::string(format.extension) + " " + format.description;
        // The 2 is the ", " that would join the item to the line. The STL and OBJ items take 15 +
        // 2 + 25 = 42 characters; PLY's 29 would make 73, over 65, so it starts a new line, where
        // GLB's 20 still fits at 51. An item too wide by itself is not split, and the test for an
        // empty line keeps a blank one from going out before it.
        if (!line.empty() && line.size() + 2 + item.size() > widestLine)
        {
            text += line + ",\n" + std::string(15, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop moves a line into the text only when the next item overflows it, so the last one is
    // still to be added here.
    return text + line;
}

std::string formatContents()
{
    std::string text;
    for (const MeshFormat& format : meshFormats())
    {
        text += std::string("  ") + format.name + "  ";
        for (const char* c = format.contents; *c; ++c)
        {
            // Continuation lines are indented by 7 to sit under the first: two spaces, a
            // three-letter name and two more. A longer name would need a deeper indent.
            text += *c == '\n' ? std::string("\n       ") : std::string(1, *c);
        }
        text += "\n";
    }
    return text;
}
