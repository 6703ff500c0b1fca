// Line: construction from 2D forms, line-line intersection and its parallel test, printing.
#include "geometry/Line.h"

#include "StdoutCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Checks lines, each held as a direction and a point, against answers that can be worked out by
// hand. Constructors and set() fill the two vectors, the getters and printSelf() report them, and
// intersect() and isIntersected() take a second line. Direction pairs without a meeting point run
// through a parameterised fixture, which expects NaN coordinates and a false answer together,
// whichever line is asked. The tests share no state.
TEST(Line, DefaultConstructedHoldsZeroDirectionAndPoint)
{
    const Line line;
    EXPECT_VEC3_EQ(line.getDirection(), Vector3(0, 0, 0));
    EXPECT_VEC3_EQ(line.getPoint(), Vector3(0, 0, 0));
}

// Slope 3 and intercept -2 mean y = 3x - 2: one step in x climbs 3, hence direction (1, 3, 0), and
// x = 0 gives the point (0, -2, 0).
TEST(Line, SlopeAndInterceptDescribeTheLineInThePlaneZEqualsZero)
{
    const Line line(3, -2);
    EXPECT_VEC3_EQ(line.getDirection(), Vector3(1, 3, 0));
    EXPECT_VEC3_EQ(line.getPoint(), Vector3(0, -2, 0));
}

TEST(Line, TwoDimensionalFormsAlwaysLeaveZAtZero)
{
    Line line;
    // Puts 3 and 6 into z first, so a 2D set() that left the old z in place would fail the checks
    // below.
    line.set(Vector3(1, 2, 3), Vector3(4, 5, 6));
    line.set(Vector2(7, 8), Vector2(9, 10));
    EXPECT_VEC3_EQ(line.getDirection(), Vector3(7, 8, 0));
    EXPECT_VEC3_EQ(line.getPoint(), Vector3(9, 10, 0));

    line.set(Vector3(1, 2, 3), Vector3(4, 5, 6));
    line.set(0.5f, 1);
    EXPECT_VEC3_EQ(line.getDirection(), Vector3(1, 0.5f, 0));
    EXPECT_VEC3_EQ(line.getPoint(), Vector3(0, 1, 0));

    const Line fromVectors(Vector2(-1, 2), Vector2(3, -4));
    EXPECT_VEC3_EQ(fromVectors.getDirection(), Vector3(-1, 2, 0));
    EXPECT_VEC3_EQ(fromVectors.getPoint(), Vector3(3, -4, 0));
}

// The lines are y = x and y = -x + 2, which agree at x = 1.
TEST(Line, CrossingLinesMeetAtTheirCommonPoint)
{
    const Line rising(1, 0);
    const Line falling(-1, 2);
    EXPECT_TRUE(rising.isIntersected(falling));
    EXPECT_VEC3_NEAR(rising.intersect(falling), Vector3(1, 1, 0), testsupport::kFloatTolerance);
    EXPECT_VEC3_NEAR(falling.intersect(rising), Vector3(1, 1, 0), testsupport::kFloatTolerance);
}

TEST(Line, MeetingPointDoesNotDependOnDirectionLengthOrChosenPoint)
{
    Line first;
    first.set(Vector3(2, -1, 4), Vector3(1, 2, 3));
    Line second;
    second.set(Vector3(-3, 5, 1), Vector3(1, 2, 3) + Vector3(-3, 5, 1) * 2.5f);
    Line stretched;
    // The same line as first, run backwards with seven times the length from (7, -1, 15). Neither
    // this line nor second stores (1, 2, 3) as its point, so their meeting point has to be
    // computed.
    stretched.set(Vector3(2, -1, 4) * -7, Vector3(1, 2, 3) + Vector3(2, -1, 4) * 3);
    EXPECT_VEC3_NEAR(first.intersect(second), Vector3(1, 2, 3), testsupport::kLooseTolerance);
    EXPECT_VEC3_NEAR(stretched.intersect(second), Vector3(1, 2, 3), testsupport::kLooseTolerance);
    EXPECT_VEC3_NEAR(second.intersect(stretched), Vector3(1, 2, 3), testsupport::kLooseTolerance);
}

// The lines are one unit apart and never touch, yet isIntersected() is true because it only tests
// for parallel directions. Each call returns its own line's end of the shortest connection, so
// swapping the lines changes the answer from z = 0 to z = 1.
TEST(Line, SkewLinesGiveTheClosestPointOnTheCalledLine)
{
    Line alongX;
    alongX.set(Vector3(1, 0, 0), Vector3(0, 0, 0));
    Line alongYAbove;
    alongYAbove.set(Vector3(0, 1, 0), Vector3(0, 0, 1));

    EXPECT_TRUE(alongX.isIntersected(alongYAbove));
    EXPECT_VEC3_EQ(alongX.intersect(alongYAbove), Vector3(0, 0, 0));
    EXPECT_VEC3_EQ(alongYAbove.intersect(alongX), Vector3(0, 0, 1));
}

struct NoMeetingCase
{
    // Also becomes the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Vector3 direction;
    Vector3 otherDirection;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const NoMeetingCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineWithoutMeetingPoint : public testing::TestWithParam<NoMeetingCase>
{
};

TEST_P(LineWithoutMeetingPoint, IntersectGivesNaNAndIsIntersectedIsFalseWhateverThePoints)
{
    const NoMeetingCase& c = GetParam();
    // Two positions for the other line show that the outcome depends on the directions alone.
    for (const Vector3& otherPoint : {Vector3(0, 0, 0), Vector3(5, -2, 7)})
    {
        Line line;
        line.set(c.direction, Vector3(1, 1, 1));
        Line other;
        other.set(c.otherDirection, otherPoint);
        EXPECT_VEC3_ALL_NAN(line.intersect(other));
        EXPECT_VEC3_ALL_NAN(other.intersect(line));
        EXPECT_FALSE(line.isIntersected(other));
        EXPECT_FALSE(other.isIntersected(line));
    }
}

// The opposite case is (1, 2, 3) times -0.5, so a parallel test that only accepted equal
// orientation would miss it.
INSTANTIATE_TEST_SUITE_P(ParallelOrZero, LineWithoutMeetingPoint,
                         testing::Values(NoMeetingCase{"parallel", {1, 2, 3}, {2, 4, 6}},
                                         NoMeetingCase{"opposite", {1, 2, 3}, {-0.5f, -1, -1.5f}},
                                         NoMeetingCase{"zeroDirection", {0, 0, 0}, {1, 0, 0}},
                                         NoMeetingCase{"bothZero", {0, 0, 0}, {0, 0, 0}}),
                         [](const testing::TestParamInfo<NoMeetingCase>& info)
                         { return info.param.name; });

// y = 0 meets y = 0.000001x + 1 at x = -1000000. A parallel test with a tolerance could reject
// this pair; the margin of 100 allows for float rounding at that size.
TEST(Line, NearlyParallelLinesStillMeetFarAway)
{
    const Line ground(0, 0);
    const Line slightlyRising(1e-6f, 1);
    EXPECT_TRUE(ground.isIntersected(slightlyRising));
    const Vector3 meeting = ground.intersect(slightlyRising);
    EXPECT_NEAR(meeting.x, -1e6f, 100);
    EXPECT_EQ(meeting.y, 0);
}

// A true answer is no promise of a usable meeting point: NaN input is not reported as parallel.
TEST(Line, NaNDirectionCountsAsIntersecting)
{
    Line broken;
    broken.set(Vector3(std::nanf(""), 0, 0), Vector3(0, 0, 0));
    EXPECT_TRUE(broken.isIntersected(Line(1, 0)));
}

TEST(Line, PrintSelfWritesTitleRuleDirectionAndIndentedPoint)
{
    Line line;
    line.set(Vector3(1, 2, 0), Vector3(0, 3, 0));
    EXPECT_EQ(capturedStdout([&] { line.printSelf(); }),
              "Line\n====\nDirection: (1, 2, 0)\n    Point: (0, 3, 0)\n");

    // Six significant digits are printed, so 123456789 comes out as 1.23457e+08.
    line.set(Vector3(0.5f, -1e-7f, 1.23456789e8f), Vector3(-2.25f, 0, 1));
    EXPECT_EQ(capturedStdout([&] { line.printSelf(); }),
              "Line\n====\nDirection: (0.5, -1e-07, 1.23457e+08)\n    Point: (-2.25, 0, 1)\n");
}
