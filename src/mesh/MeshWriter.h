// Writing a tube in one of the mesh formats, ring by ring as the sweep makes them.
#pragma once

#include "mesh/TubeLayout.h"
#include "mesh/TubeSweep.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MeshFormat;

struct MeshStyle
{
    const MeshFormat* format = nullptr; // a row of meshFormats()
    bool ascii = false;                 // the text form, where the format has one
    bool uv = false;
    bool quantize = false; // positions and normals as small integers, where the format can
};

// What a writer writes besides the rings: where every vertex and face goes, the caps' normals,
// the cross-section the caps' texture coordinates are mapped from, and the path's name.
struct TubeShape
{
    TubeLayout layout;
    const std::vector<Vector3>& contour; // round the origin in z = 0, not closed
    float contourRadius;
    Vector3 startCapNormal;      // back along the path's first segment
    Vector3 endCapNormal;        // along its last
    const std::string& pathName; // as messages name the path: a file, "<stdin>" or "--demo"
    std::size_t pathPart = 0;    // among the paths of its file, from 0
};

// The surface's normals at a ring's points, one list for each side the ring has; both empty for
// a format that writes none.
struct RingNormals
{
    // The side from the ring before: none at an open path's start; a closed loop's ring 0 has
    // the closing segment's.
    std::vector<Vector3> incoming;
    std::vector<Vector3> outgoing; // the side to the ring after: none at the last ring
    // A profile's: each side's face normals, one an edge, by the point the edge starts from.
    std::vector<Vector3> incomingFaces, outgoingFaces;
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
    // Each ring in turn, from ring 0; the writer closes the end rings with caps where the layout
    // has them.
    virtual void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) = 0;
    virtual void end() = 0;
};

class OutputFile;

// What a file of several paths holds besides each path's body: a header with totals, written
// first and filled in at the end, and whatever follows the last body. Each body is written by a
// writer of its own into a part of the file, on any thread, in input order: where its layout
// alone fixes its bytes, the part goes straight to its place in OUT as it fills; else it is held
// in memory and copied into OUT. Either way the file is the same however many threads write it.
class RunWriter
{
public:
    virtual ~RunWriter() = default;
    // Whether begin() must know every body's name: a header that lists them.
    virtual bool namesFirst() const { return false; }
    // `names` as bodyName() gives them, with namesFirst(); empty otherwise.
    virtual void begin(const std::vector<std::string>& names) = 0;
    // The writer of one body into `part`; safe to call on any thread.
    virtual std::unique_ptr<MeshWriter> body(OutputFile& part, const TubeShape& shape) const = 0;
    // Whether every body's bytes follow from its layout, so that it is placed, not copied.
    virtual bool placesBodies() const { return false; }
    // Before a byte of a body is written, in input order, on any thread but one at a time: its
    // counts added to the totals; throws FormatLimitError naming OUT where the format cannot
    // count them. Returns the bytes of the body's part, where placesBodies(); else 0.
    virtual std::uint64_t admit(const TubeLayout& layout) = 0;
    // A body's part, a block at a time in order, into OUT; never called where placesBodies().
    virtual void copy(std::string_view block) = 0;
    // Once its last block is copied: what only the written body knows (OBJ's lines, a mesh's
    // bounds). It may keep the body's writer for end().
    virtual void finish(std::unique_ptr<MeshWriter> body) = 0;
    // What a body adds after every body's part (PLY's faces, which count on from the vertices of
    // the bodies before), once every body is finished: how many bodies add one, the bytes of
    // each where placesBodies(), and each written into `part` in turn or, where placed, into a
    // part of its own on any thread.
    virtual std::size_t tailCount() const { return 0; }
    virtual std::uint64_t tailBytes(std::size_t) const { return 0; }
    virtual void writeTail(std::size_t, OutputFile&) const {}
    virtual void end() = 0;
};

// A body's name as a viewer lists it: the path's file without its folders ("stdin" for standard
// input, "demo" for --demo), '#' and the path's place in that file, from 0.
std::string bodyName(const std::string& pathName, std::size_t part);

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
