// A tube swept in pieces, on any number of threads, is the sequential sweep's to the bit: every
// piece resumes the frame, the distance travelled and the side before it from a checkpoint.
#include "mesh/MeshArrays.h"
#include "mesh/ParallelTasks.h"
#include "mesh/Profile.h"
#include "mesh/RunSweeping.h"
#include "mesh/WeldedWriter.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Flat arrays in the layout a slice is filled in, so the two can be compared byte by byte: three
// floats a vertex for positions and normals, three indices a triangle for faces.
struct Mesh
{
    // Texture coordinates go by face corner, not by vertex: two floats for each entry of faces,
    // and empty without uv.
    std::vector<float> positions, normals, texcoords;
    std::vector<std::uint32_t> faces;
};

// The sequential sweep's mesh, as a writer of one vertex a position takes it ring by ring.
class SequentialWriter : public WeldedWriter
{
public:
    // Keeps a reference to the mesh, which must outlive the writer; the result is read after the
    // sweep is over.
    SequentialWriter(Mesh& mesh, const TubeShape& shape, bool uv)
        : WeldedWriter(shape, uv), mesh(mesh)
    {
    }
    void begin() override {}
    void end() override
    {
        // Faces need only the layout's indices, not the positions, so they can all be written at
        // the end. With uv a triangle adds three indices and six texture floats, in the same
        // corner order.
        layout.allTriangles(
            [this](const Corner& a, const Corner& b, const Corner& c)
            {
                for (const Corner* corner : {&a, &b, &c})
                {
                    mesh.faces.push_back(static_cast<std::uint32_t>(corner->vertex));
                    if (uv)
                    {
                        const Texture at = textureAt(*corner);
                        mesh.texcoords.insert(mesh.texcoords.end(), {at.u, at.v});
                    }
                }
            });
    }

private:
    // Appends without an index, so vertices must arrive in the layout's numbering for the faces to
    // refer to the right ones.
    void vertex(const Vector3& position, const Vector3& normal) override
    {
        mesh.positions.insert(mesh.positions.end(), {position.x, position.y, position.z});
        mesh.normals.insert(mesh.normals.end(), {normal.x, normal.y, normal.z});
    }

    Mesh& mesh;
};

// With 500 points this makes nearly four turns, as 499 steps of 0.05 are 24.95 radians. Each turn
// climbs about 1.26, more than the tube's width of 0.8.
SweepPath helix(std::size_t points)
{
    SweepPath path;
    path.name = "helix";
    for (std::size_t i = 0; i < points; ++i)
    {
        const double t = 0.05 * double(i);
        path.add(Vector3d(3 * std::cos(t), 3 * std::sin(t), 0.2 * t), 0.4f, i + 1);
    }
    return path;
}

// Unit steps in random directions: mitres, arcs, and ball joints where a step turns back.
SweepPath randomWalk(std::size_t points)
{
    // A fixed seed repeats the walk from run to run. Standard libraries may turn it into different
    // steps, which does no harm: the expected mesh is swept from the same path.
    std::mt19937 random(12);
    std::normal_distribution<double> normal;
    SweepPath path;
    path.name = "walk";
    Vector3d at;
    for (std::size_t i = 0; i < points; ++i)
    {
        // Radii cycle through seven values from 0.1 to 0.4, so neighbouring rings differ in size.
        path.add(at, 0.1f + 0.05f * float(i % 7), i + 1);
        Vector3d step(normal(random), normal(random), normal(random));
        at = at + step.normalize();
    }
    return path;
}

SweepPath loop(std::size_t points)
{
    SweepPath path;
    path.name = "loop";
    for (std::size_t i = 0; i < points; ++i)
    {
        // The angle stops one step short of a full turn: a closed sweep joins the last point to
        // the first itself, so the start is not repeated.
        const double t = 2 * 3.14159265358979323846 * double(i) / double(points);
        path.add(Vector3d(5 * std::cos(t) + std::cos(7 * t), 5 * std::sin(t) + std::sin(7 * t),
                          std::sin(3 * t)),
                 0.3f, i + 1);
    }
    return path;
}

Profile squareWithHole()
{
    const ProfileLoop outline = {{1, 0, 1}, {0, 1, 2}, {-1, 0, 3}, {0, -1, 4}};
    const ProfileLoop hole = {{0.3f, 0, 5}, {0, 0.3f, 6}, {-0.3f, 0, 7}, {0, -0.3f, 8}};
    return makeProfile({outline, hole}, "profile");
}

struct Case
{
    // Also becomes the test's name, so it must stay distinct from the others once punctuation
    // turns into underscores.
    const char* what;
    // A function rather than a path, so the points are made only when the test runs.
    SweepPath (*path)(std::size_t);
    std::size_t points;
    std::vector<std::string> arguments;
    bool profile = false;
};

const Case cases[] = {
    {"helix", helix, 500, {"--sides=7"}},
    {"random walk with arcs and balls, uv", randomWalk, 400, {"--sides=6", "--uv"}},
    {"closed loop", loop, 300, {"--closed", "--sides=5"}},
    {"closed loop twisted, uv", loop, 300, {"--closed", "--twist=100", "--uv"}},
    {"held toward up, no caps", randomWalk, 300, {"--up=0,0,1", "--no-caps"}},
    {"twisted walk", randomWalk, 300, {"--twist=-250", "--sides=8"}},
    {"profile, uv", randomWalk, 300, {"--uv"}, true},
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Case; failures then
// show the name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class TubePiecesTest : public testing::TestWithParam<Case>
{
};

// The caller must see that got holds as many elements as expected. A failed assertion leaves only
// this function, so the arrays after it are still compared.
template <typename T> void expectSameBytes(const std::vector<T>& expected, const T* got)
{
    // An empty array may have no memory at all, which memcmp may not be given.
    if (!expected.empty())
    {
        ASSERT_EQ(std::memcmp(expected.data(), got, expected.size() * sizeof(T)), 0);
    }
}

TEST_P(TubePiecesTest, PiecesOnAnyThreadsAreTheSequentialSweep)
{
    const Case& c = GetParam();
    Options options;
    for (const std::string& argument : c.arguments)
    {
        applyArgument(argument, options);
    }
    // Kept in a variable of its own because sweepingFor is given a pointer to it.
    const std::optional<Profile> profile =
        c.profile ? std::optional<Profile>(squareWithHole()) : std::nullopt;
    const Sweeping sweeping = sweepingFor(options, 0.3f, profile ? &*profile : nullptr);
    const SweepPath path = c.path(c.points);
    const bool uv = options.tube.style.uv;

    Mesh expected;
    sweepTube(path, sweeping.contour, sweeping.contourRadius, sweeping.tube, true,
              [&](const TubeShape& shape)
              { return std::make_unique<SequentialWriter>(expected, shape, uv); });

    // From one joint a piece to more joints than any path has, which gives a single piece. One
    // less than the point count leaves a last piece of one joint.
    for (const std::size_t joints : {std::size_t(1), std::size_t(2), std::size_t(3),
                                     std::size_t(17), c.points - 1, std::size_t(100000)})
    {
        for (const unsigned threads : {1u, 4u, 7u})
        {
            SCOPED_TRACE(std::to_string(joints) + " joints a piece on " + std::to_string(threads) +
                         " threads");
            TubePieces pieces(path, sweeping.contour, sweeping.contourRadius, sweeping.tube, joints,
                              threads);
            // Rounded up: 500 points at 17 joints a piece make 30 pieces, the last of them
            // shorter.
            ASSERT_EQ(pieces.count(), (c.points + joints - 1) / joints);
            // Sizes are settled before any bytes are compared, as the buffers below are sized from
            // them.
            ASSERT_EQ(3 * pieces.layout().vertexCount(), expected.positions.size());
            ASSERT_EQ(3 * pieces.layout().triangleCount(), expected.faces.size());
            // Put after a first body, so that faces count from the slice's first vertex.
            constexpr std::uint64_t before = 5;
            const std::uint64_t vertices = before + pieces.layout().vertexCount();
            std::vector<float> positions(3 * vertices), normals(3 * vertices),
                texcoords(expected.texcoords.size());
            std::vector<std::uint32_t> faces(expected.faces.size());
            // Positions and normals start past the five vertices of the first body, while faces
            // and texture coordinates fill their arrays from the start. Without uv the slice gets
            // a null pointer.
            const ArraySlice slice = {positions.data() + 3 * before, normals.data() + 3 * before,
                                      faces.data(), uv ? texcoords.data() : nullptr, before};
            // The pieces wait for their starts as they are found; backwards, so that no piece
            // follows the one before it even on one thread.
            std::thread finding([&] { pieces.findStarts(); });
            // On one thread the last piece is swept first and waits for its start, so findStarts
            // has to be running on another thread already; called after this, it would never be
            // reached.
            runTasks(pieces.count(), threads,
                     [&](std::size_t i) { pieces.sweep(pieces.count() - 1 - i, slice, uv); });
            // Joined before the comparison, and because destroying a thread that is still joinable
            // ends the program.
            finding.join();
            expectSameBytes(expected.positions, slice.positions);
            expectSameBytes(expected.normals, slice.normals);
            expectSameBytes(expected.texcoords, texcoords.data());
            for (std::uint32_t& vertex : faces)
            {
                // Vertex 0 of the tube was written as 5, so the offset comes off again. An index
                // that missed the offset would wrap round to a huge number and fail the
                // comparison.
                vertex -= before;
            }
            expectSameBytes(expected.faces, faces.data());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TubePiecesTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                             {
                                 // Test names may hold only letters, digits and underscores:
                                 // "profile, uv" becomes "profile__uv". The cast keeps a negative
                                 // char from reaching isalnum, where it is undefined.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

} // namespace
