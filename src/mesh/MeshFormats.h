// The mesh formats, one row each: the extension that picks it, what the options and the help
// say of it, and its writer. A new format is a row here and a writer file.
#pragma once

#include "mesh/MeshWriter.h"

#include <memory>
#include <string>
#include <vector>

class OutputFile;

struct MeshFormat
{
    const char* extension;   // lower case, no dot
    const char* name;        // as messages name it
    const char* description; // as --help lists it
    const char* contents;    // what a file holds, as --help says it; lines of at most 84
    bool textForm;           // --ascii asks for it; the format is binary otherwise
    bool textureCoordinates; // --uv is allowed
    bool vertexNormals;      // its writer is given the surface's normals at every ring
    bool quantization;       // --quantize is allowed
    std::unique_ptr<MeshWriter> (*makeWriter)(OutputFile& out, const TubeShape& shape,
                                              const MeshStyle& style);
    // For a file of several paths.
    std::unique_ptr<RunWriter> (*makeRunWriter)(OutputFile& out, const MeshStyle& style);
};

const std::vector<MeshFormat>& meshFormats();

// The format OUT's extension names, in any case; throws UsageError for any other.
const MeshFormat& formatOf(const std::string& path);

// The names of the formats that have `feature`, as a list ending in `conjunction`: "OBJ or PLY".
std::string formatNames(bool MeshFormat::*feature, const char* conjunction);

// Every format as --help lists it: ".stl binary STL, .obj ...", in lines that fit a terminal.
std::string formatList();

// What each format holds, a paragraph a format as --help shows them.
std::string formatContents();
