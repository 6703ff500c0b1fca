// Writing a tube in one of the mesh formats, ring by ring as the sweep makes them.
#pragma once

#include "mesh/TubeLayout.h"
#include "mesh/TubeSweep.h"

#include <cstdint>
#include <string>
#include <vector>

struct MeshFormat;

struct MeshStyle
{
    const MeshFormat* format = nullptr; // a row of meshFormats()
    bool ascii = false;                 // the text form, where the format has one
    bool uv = false;
    bool quantize = false; // positions and normals as small integers, where the format can
};

// What a writer writes besides the rings: where every vertex and face goes, and the cross-
// section the caps' texture coordinates are mapped from.
struct TubeShape
{
    TubeLayout layout;
    const std::vector<Vector3>& contour; // round the origin in z = 0, not closed
    float contourRadius;
    const std::string& pathName; // as messages name the path: a file, "<stdin>" or "--demo"
};

class MeshWriter
{
public:
    virtual ~MeshWriter() = default;
    // A writer that must know every ring before it writes (to fit a grid round them) sees each
    // one first through measure(), from a sweep of its own.
    virtual bool measuresFirst() const { return false; }
    virtual void measure(const TubeRing&) {}
    virtual void begin() = 0;
    // A flat cap on the first `sides` points of the ring, facing along `normal`.
    virtual void cap(bool start, const TubeRing& rim, const Vector3& normal) = 0;
    virtual void ring(std::uint64_t index, const TubeRing& ring) = 0;
    virtual void end() = 0;
};

// A count field of a format, and what to write instead when a mesh needs more.
struct FormatLimit
{
    const char* counted; // "triangles"
    const char* format;  // "binary STL"
    std::uint64_t most;
    const char* instead; // "OBJ or ASCII STL"
};

// The most a 32-bit count or index holds.
constexpr std::uint64_t uint32Most = 0xffffffffu;

// Throws FormatLimitError naming OUT when `count` is more than `limit` holds; checked before
// anything is written, so OUT is never replaced by a file that cannot hold the mesh.
void checkLimit(const FormatLimit& limit, std::uint64_t count, const std::string& out);
