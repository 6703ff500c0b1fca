// STL: triangles with their outward face normals, binary or text.
#pragma once

#include "mesh/MeshWriter.h"

std::unique_ptr<MeshWriter> makeStlWriter(OutputFile& out, bool ascii);
