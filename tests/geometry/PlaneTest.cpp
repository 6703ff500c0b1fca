// Plane: coefficients and derived values, point distance, normalisation, intersections, printing.
#include "geometry/Plane.h"

#include "StdoutCapture.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using testsupport::kFloatTolerance;

// Pins down the sign rules of the plane equation ax + by + cz + d = 0, in which the normal (a, b,
// c) need not have unit length. The distance without argument is -d divided by the normal's
// length, whereas the distance of a point is signed towards the normal, so the two have opposite
// signs at the origin. The intersection tests pair intersect() with isIntersected(): where the
// latter is false, the returned point or line consists of NaNs. Only exactly parallel input or a
// zero normal is refused.
TEST(Plane, DefaultConstructedIsThePlaneZEqualsZero)
{
    const Plane plane;
    EXPECT_VEC3_EQ(plane.getNormal(), Vector3(0, 0, 1));
    EXPECT_EQ(plane.getD(), 0);
    EXPECT_EQ(plane.getNormalLength(), 1);
    EXPECT_EQ(plane.getDistance(), 0);
}

TEST(Plane, CoefficientsKeepTheNormalUnscaledAndDeriveLengthAndOriginDistance)
{
    // The equation 2z - 4 = 0 is the plane z = 2. The point (0, 0, 5) gives (2 * 5 - 4) / 2 = 3,
    // and the origin gives -4 / 2 = -2.
    const Plane plane(0, 0, 2, -4);
    EXPECT_VEC3_EQ(plane.getNormal(), Vector3(0, 0, 2));
    EXPECT_EQ(plane.getD(), -4);
    EXPECT_EQ(plane.getNormalLength(), 2);
    EXPECT_EQ(plane.getDistance(), 2);
    EXPECT_EQ(plane.getDistance(Vector3(0, 0, 5)), 3);
    EXPECT_EQ(plane.getDistance(Vector3(0, 0, 0)), -2);
}

TEST(Plane, NormalizeScalesTheEquationToAUnitNormal)
{
    Plane plane(0, 0, 2, -4);
    // The whole equation is divided by the normal's length, d included; scaling the normal alone
    // would move the plane from z = 2 to z = 4.
    plane.normalize();
    EXPECT_VEC3_EQ(plane.getNormal(), Vector3(0, 0, 1));
    EXPECT_EQ(plane.getD(), -2);
    EXPECT_EQ(plane.getNormalLength(), 1);
    EXPECT_EQ(plane.getDistance(), 2);

    // The normal has length 5, so d becomes 10 / 5 = 2. The plane lies behind the origin as seen
    // along the normal, hence the negative origin distance.
    Plane tilted(3, 0, 4, 10);
    tilted.normalize();
    EXPECT_VEC3_NEAR(tilted.getNormal(), Vector3(0.6f, 0, 0.8f), kFloatTolerance);
    EXPECT_NEAR(tilted.getD(), 2, kFloatTolerance);
    EXPECT_NEAR(tilted.getDistance(), -2, kFloatTolerance);
    EXPECT_NEAR(tilted.getDistance(Vector3(0, 0, 0)), 2, kFloatTolerance);
}

// d is minus the dot product of normal and point: -(2 * 3) = -6.
TEST(Plane, NormalAndPointGiveThePlaneThroughThePoint)
{
    const Plane plane(Vector3(0, 0, 2), Vector3(1, 1, 3));
    EXPECT_VEC3_EQ(plane.getNormal(), Vector3(0, 0, 2));
    EXPECT_EQ(plane.getD(), -6);
    EXPECT_EQ(plane.getNormalLength(), 2);
    EXPECT_EQ(plane.getDistance(), 3);
    EXPECT_EQ(capturedStdout([&] { plane.printSelf(); }), "Plane(0, 0, 2, -6)\n");
}

// The normal has length 3, so two normals forward is 6 units and one back is -3; distances are in
// space units, not in multiples of the normal.
TEST(Plane, PointDistanceIsSignedTowardsTheNormal)
{
    const Vector3 normal(1, -2, 2);
    const Vector3 through(4, 0, -1);
    const Plane plane(normal, through);
    EXPECT_NEAR(plane.getDistance(through), 0, kFloatTolerance);
    EXPECT_NEAR(plane.getDistance(through + normal * 2), 6, testsupport::kLooseTolerance);
    EXPECT_NEAR(plane.getDistance(through - normal), -3, testsupport::kLooseTolerance);
}

TEST(Plane, PrintSelfWritesTheFourCoefficientsOnly)
{
    EXPECT_EQ(capturedStdout([] { Plane().printSelf(); }), "Plane(0, 0, 1, 0)\n");
    // Each coefficient is printed with six significant digits, which turns 1234567 into
    // 1.23457e+06.
    EXPECT_EQ(capturedStdout([] { Plane(0.5f, -1e-7f, 3, 1234567).printSelf(); }),
              "Plane(0.5, -1e-07, 3, 1.23457e+06)\n");
}

TEST(Plane, LineCrossingThePlaneMeetsItOnTheLine)
{
    const Plane plane(0, 0, 1, -2);
    Line vertical;
    vertical.set(Vector3(0, 0, 1), Vector3(3, 4, 0));
    EXPECT_TRUE(plane.isIntersected(vertical));
    EXPECT_VEC3_EQ(plane.intersect(vertical), Vector3(3, 4, 2));

    // Here d is -(2 + 0 - 1) = -1. The line starts at -14 - 1 = -15 and gains 3 per step, so it
    // reaches zero after 5 steps, at (-5, 10, 14).
    const Plane tilted(Vector3(1, 2, -1), Vector3(2, 0, 1));
    Line oblique;
    oblique.set(Vector3(-1, 3, 2), Vector3(0, -5, 4));
    const Vector3 hit = tilted.intersect(oblique);
    EXPECT_NEAR(tilted.getDistance(hit), 0, testsupport::kLooseTolerance);
    const Vector3 along = hit - oblique.getPoint();
    // The cross product vanishes only if the hit lies along the line's direction from its stored
    // point.
    EXPECT_VEC3_NEAR(along.cross(oblique.getDirection()), Vector3(0, 0, 0),
                     testsupport::kLooseTolerance);
}

// A line inside the plane shares all its points with it, but there is no single one to return, so
// it is treated like a parallel line.
TEST(Plane, LineParallelToOrInsideThePlaneHasNoMeetingPoint)
{
    const Plane plane(0, 0, 1, -2);
    Line above;
    above.set(Vector3(1, 0, 0), Vector3(3, 4, 0));
    Line inside;
    inside.set(Vector3(1, 1, 0), Vector3(0, 0, 2));
    Line zeroDirection;
    zeroDirection.set(Vector3(0, 0, 0), Vector3(0, 0, 5));
    for (const Line& line : {above, inside, zeroDirection})
    {
        EXPECT_VEC3_ALL_NAN(plane.intersect(line));
        EXPECT_FALSE(plane.isIntersected(line));
    }
}

TEST(Plane, NearlyParallelLinesAndPlanesStillMeet)
{
    const Plane ground;
    Line grazing;
    // The line climbs 0.000001 per unit of x from z = -1 and reaches z = 0 at x = 1000000. A
    // tolerance in the parallel test could lose this meeting point.
    grazing.set(Vector3(1, 0, 1e-6f), Vector3(0, 0, -1));
    EXPECT_TRUE(ground.isIntersected(grazing));
    EXPECT_NEAR(ground.intersect(grazing).x, 1e6f, 100);

    // With z = 0 the equation becomes 0.000001y = 1, so the common line runs at y = 1000000.
    const Plane tilted(0, 1e-6f, 1, -1);
    EXPECT_TRUE(ground.isIntersected(tilted));
    const Line crease = ground.intersect(tilted);
    EXPECT_NEAR(crease.getPoint().y, 1e6f, 100);
    EXPECT_TRUE(std::isfinite(crease.getDirection().x));
}

// The planes are z = 0 and x = 1. The direction is the cross product of the normals in call order,
// (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
TEST(Plane, TwoPlanesMeetInTheirCommonLineNearestTheOrigin)
{
    const Line line = Plane(0, 0, 1, 0).intersect(Plane(1, 0, 0, -1));
    EXPECT_TRUE(Plane(0, 0, 1, 0).isIntersected(Plane(1, 0, 0, -1)));
    EXPECT_VEC3_EQ(line.getDirection(), Vector3(0, 1, 0));
    EXPECT_VEC3_EQ(line.getPoint(), Vector3(1, 0, 0));
}

TEST(Plane, GeneralPlanesMeetInALineLyingInBoth)
{
    const Plane first(1, 2, 3, -4);
    const Plane second(-2, 1, 0.5f, 3);
    const Line line = first.intersect(second);
    const Vector3& p = line.getPoint();
    // A second point on the line: if both points lie in both planes, so does the whole line.
    const Vector3 later = p + line.getDirection() * 1.5f;
    for (const Plane& plane : {first, second})
    {
        EXPECT_NEAR(plane.getDistance(p), 0, testsupport::kLooseTolerance);
        EXPECT_NEAR(plane.getDistance(later), 0, testsupport::kLooseTolerance);
    }
    // Nearest the origin: the point has no component along the line.
    EXPECT_NEAR(p.dot(line.getDirection()), 0, testsupport::kLooseTolerance);
}

// Exchanging the factors of a cross product flips its sign, while the point nearest the origin
// does not depend on the order.
TEST(Plane, SwappingThePlanesReversesTheDirectionAndKeepsThePoint)
{
    const Plane first(1, 2, 3, -4);
    const Plane second(-2, 1, 0.5f, 3);
    const Line forward = first.intersect(second);
    const Line backward = second.intersect(first);
    EXPECT_VEC3_EQ(backward.getDirection(), forward.getDirection() * -1);
    EXPECT_VEC3_EQ(backward.getPoint(), forward.getPoint());
}

TEST(Plane, ParallelOrCoincidentPlanesGiveALineOfNaNs)
{
    const Plane ground(0, 0, 1, 0);
    // The three are a parallel plane at z = 2.5, the same plane with its normal reversed, and the
    // plane itself.
    for (const Plane& other : {Plane(0, 0, 2, -5), Plane(0, 0, -3, 0), ground})
    {
        const Line line = ground.intersect(other);
        EXPECT_VEC3_ALL_NAN(line.getDirection());
        EXPECT_VEC3_ALL_NAN(line.getPoint());
        EXPECT_FALSE(ground.isIntersected(other));
    }
}

TEST(Plane, ZeroNormalIsAcceptedAndMeetsNothing)
{
    const Plane degenerate(0, 0, 0, 1);
    EXPECT_EQ(degenerate.getNormalLength(), 0);
    // The distance is -1 / 0 and so infinite. With a normal and a point, d is zero as well, and 0
    // / 0 gives the NaN expected on the next line.
    EXPECT_TRUE(std::isinf(degenerate.getDistance()));
    EXPECT_TRUE(std::isnan(Plane(Vector3(0, 0, 0), Vector3(1, 2, 3)).getDistance()));
    EXPECT_FALSE(std::isfinite(degenerate.getDistance(Vector3(1, 2, 3))));

    EXPECT_VEC3_ALL_NAN(degenerate.intersect(Line(1, 0)));
    EXPECT_FALSE(degenerate.isIntersected(Line(1, 0)));
    const Line none = degenerate.intersect(Plane(1, 0, 0, 0));
    EXPECT_VEC3_ALL_NAN(none.getDirection());
    EXPECT_VEC3_ALL_NAN(none.getPoint());
    EXPECT_FALSE(degenerate.isIntersected(Plane(1, 0, 0, 0)));
}
