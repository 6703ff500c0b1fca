// Pipe: the shape of the result after every public operation, over a table of paths.
#include "SweepSamples.h"
#include "TestSupport.h"
#include "geometry/Pipe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Checks properties that must hold for any sweep instead of comparing with stored coordinates.
// Each test brings a pipe into its state by a different operation, and expectSweepInvariants()
// reads the path back and measures every ring against it. Ring points must lie in the cutting
// plane of their path point, and normals must be unit vectors pointing from path point to ring
// point. The caller supplies the normal of ring 0, since generation turns that ring and growth
// does not.
struct PathCase
{
    std::string name;
    std::vector<Vector3> path;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

// Gives the instantiated tests readable suffixes in place of index numbers; GoogleTest requires
// the names to be unique.
std::string caseName(const testing::TestParamInfo<PathCase>& info)
{
    return info.param.name;
}

const std::vector<Vector3> theDemoCircle = demoCircle();
// Off-centre and unevenly spaced, so no symmetry of the circle can hide a misplaced point.
const std::vector<Vector3> lopsided{
    {1, 0.2f, 0}, {0.3f, 0.9f, 0}, {-0.7f, 0.1f, 0}, {-0.2f, -0.6f, 0}, {0.8f, -0.5f, 0}};

// Relative to the size of the numbers involved: one projection rounds at that scale.
float tolerance(const Vector3& centre, const Vector3& offset)
{
    // With a path point 5 from the origin and an offset of 0.5 the allowance is 0.00002 * 6.5 =
    // 0.00013.
    return 2e-5f * (1 + centre.length() + offset.length());
}

// Ring 0 lies in the plane through the first point with the given normal; every later ring lies
// in the plane through its point whose normal is the sum of the incoming and outgoing segments.
Vector3 cuttingNormal(const std::vector<Vector3>& path, std::size_t i, const Vector3& firstNormal)
{
    if (i == 0)
    {
        return firstNormal;
    }
    const Vector3 incoming = path[i] - path[i - 1];
    // The last point has no outgoing segment, so the incoming one counts twice. The sum is twice
    // as long but keeps its direction, which is all that defines the plane.
    const Vector3 outgoing = i + 1 < path.size() ? path[i + 1] - path[i] : incoming;
    // Segments are added at full length, so the longer one tilts the plane more: (0, 0, 1) and (3,
    // 0, 0) give (3, 0, 1), not the halfway direction (1, 0, 1).
    return incoming + outgoing;
}

void expectSweepInvariants(const Pipe& pipe, const std::vector<Vector3>& contour,
                           const Vector3& firstNormal)
{
    std::vector<Vector3> path;
    for (int i = 0; i < pipe.getPathCount(); ++i)
    {
        path.push_back(pipe.getPathPoint(i));
    }
    // These sizes must match before the loop indexes rings and normals by path point.
    ASSERT_EQ(pipe.getContours().size(), path.size());
    ASSERT_EQ(pipe.getNormals().size(), path.size());
    ASSERT_EQ(pipe.getContourCount(), pipe.getPathCount());

    for (std::size_t i = 0; i < path.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "ring " << i << " of " << path.size());
        const std::vector<Vector3>& ring = pipe.getContours()[i];
        const std::vector<Vector3>& normals = pipe.getNormals()[i];
        ASSERT_EQ(ring.size(), contour.size());
        ASSERT_EQ(normals.size(), contour.size());
        // Scaled to unit length, so that the dot product below is a distance from the plane and
        // can be compared with the tolerance.
        const Vector3 planeNormal = Vector3(cuttingNormal(path, i, firstNormal)).normalize();
        for (std::size_t j = 0; j < ring.size(); ++j)
        {
            const Vector3 offset = ring[j] - path[i];
            const float tol = tolerance(path[i], offset);
            EXPECT_NEAR(offset.dot(planeNormal), 0, tol) << "point " << j << " off its plane";
            EXPECT_NEAR(normals[j].length(), 1, testsupport::kLooseTolerance) << "normal " << j;
            // Scaling the normal back up by the offset's length must reproduce the offset. This
            // checks its direction without dividing by a length that may be small.
            EXPECT_VEC3_NEAR(normals[j] * offset.length(), offset, tol) << "normal " << j;
        }
    }
}

// Generation faces ring 0 along the first segment. With fewer than two points there is none, and
// the fallback applies.
Vector3 firstSegmentOr(const std::vector<Vector3>& path, const Vector3& fallback)
{
    return path.size() >= 2 ? path[1] - path[0] : fallback;
}

// Both contours used here lie in the plane z = 0, so a ring that was only moved has +z as its
// plane normal.
const Vector3 unturned(0, 0, 1);

} // namespace

class PipeInvariants : public testing::TestWithParam<PathCase>
{
protected:
    const std::vector<Vector3>& path() const { return GetParam().path; }
};

TEST_P(PipeInvariants, HoldAfterConstructionFromPathAndContour)
{
    const Pipe pipe(path(), theDemoCircle);
    expectSweepInvariants(pipe, theDemoCircle, firstSegmentOr(path(), unturned));
}

// The earlier pipe has a different path and a contour of 5 points instead of 101, so rings or
// sizes left over from it would show.
TEST_P(PipeInvariants, HoldAfterSetReplacesAnEarlierPipe)
{
    Pipe pipe(randomWalk(7, 12), lopsided);
    pipe.set(path(), theDemoCircle);
    expectSweepInvariants(pipe, theDemoCircle, firstSegmentOr(path(), unturned));
}

TEST_P(PipeInvariants, HoldAfterSetPathKeepsTheContour)
{
    Pipe pipe(randomWalk(11, 9), lopsided);
    pipe.setPath(path());
    expectSweepInvariants(pipe, lopsided, firstSegmentOr(path(), unturned));
    // The second call must start again from the contour as given. Reusing the placed ring 0 would
    // move it twice.
    pipe.setPath(path());
    expectSweepInvariants(pipe, lopsided, firstSegmentOr(path(), unturned));
}

TEST_P(PipeInvariants, HoldAfterSetContourKeepsThePath)
{
    Pipe pipe(path(), theDemoCircle);
    pipe.setContour(lopsided);
    expectSweepInvariants(pipe, lopsided, firstSegmentOr(path(), unturned));
}

// Checks after each point, not just at the end, because adding a point also changes the ring
// before it: that ring stops being the end and gets a new cutting plane. The first normal stays +z
// throughout, as growth does not turn ring 0.
TEST_P(PipeInvariants, HoldAfterEveryPointAddedToASeed)
{
    Pipe pipe;
    pipe.set({}, theDemoCircle);
    expectSweepInvariants(pipe, theDemoCircle, unturned);
    for (const Vector3& point : path())
    {
        pipe.addPathPoint(point);
        expectSweepInvariants(pipe, theDemoCircle, unturned);
        // An ASSERT inside the helper returns from the helper only, so the loop has to be stopped
        // here.
        if (HasFatalFailure())
        {
            return;
        }
    }
}

// The empty path and the single point reach the fallback normal; the other paths have a first
// segment.
INSTANTIATE_TEST_SUITE_P(Paths, PipeInvariants,
                         testing::Values(PathCase{"empty", {}}, PathCase{"onePoint", {{1, 2, 3}}},
                                         PathCase{"twoPoints", {{1, 2, 3}, {2, 0, 5}}},
                                         PathCase{"demoSpiral", demoSpiralPath()},
                                         PathCase{"closedCircle", demoCircle()},
                                         PathCase{"randomWalkA", randomWalk(1, 40)},
                                         PathCase{"randomWalkB", randomWalk(2024, 40)}),
                         caseName);
