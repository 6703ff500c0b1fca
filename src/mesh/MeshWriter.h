// Writing a tube in one of the mesh formats, ring by ring as the sweep makes them.
#pragma once

#include "mesh/TubeLayout.h"
#include "mesh/TubeSweep.h"

#include <memory>
#include <string>

class OutputFile;

enum class MeshFormat
{
    stl,
    obj,
    ply,
};

struct MeshStyle
{
    MeshFormat format = MeshFormat::stl;
    bool ascii = false;
    bool uv = false;
};

class MeshWriter
{
public:
    virtual ~MeshWriter() = default;
    virtual void begin(const TubeLayout& layout) = 0;
    // A flat cap on the first `sides` points of the ring, facing along `normal`.
    virtual void cap(bool start, const TubeRing& rim, const Vector3& normal) = 0;
    virtual void ring(std::uint64_t index, const TubeRing& ring) = 0;
    virtual void end() = 0;
};

// The contour and its radius give the caps' texture coordinates.
std::unique_ptr<MeshWriter> makeMeshWriter(const MeshStyle& style, OutputFile& out,
                                           const TubeSweep& sweep);

// The format OUT's extension names, in any case; throws UsageError for any other.
MeshFormat formatOf(const std::string& path);
