// Picking the writer for a format, and the format from OUT's extension.
#include "mesh/MeshWriter.h"

#include "mesh/Errors.h"
#include "mesh/IndexedWriter.h"
#include "mesh/StlWriter.h"

#include <cctype>

std::unique_ptr<MeshWriter> makeMeshWriter(const MeshStyle& style, OutputFile& out,
                                           const TubeSweep& sweep)
{
    switch (style.format)
    {
    case MeshFormat::stl:
        return makeStlWriter(out, style.ascii);
    case MeshFormat::obj:
        return makeObjWriter(out, sweep, style.uv);
    case MeshFormat::ply:
        return makePlyWriter(out, sweep, style.uv, style.ascii);
    }
    return nullptr;
}

MeshFormat formatOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        for (char c : path.substr(dot + 1))
        {
            extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (extension == "stl")
    {
        return MeshFormat::stl;
    }
    if (extension == "obj")
    {
        return MeshFormat::obj;
    }
    if (extension == "ply")
    {
        return MeshFormat::ply;
    }
    throw UsageError("cannot tell the format of " + path + ": name it .stl, .obj or .ply");
}
