// Checks the tolerance and the angle conversions are exactly the floats the library is defined by.
#include "math/Matrices.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// The conversions are 3.141593 / 180 and 180 / 3.141593 in single precision, deliberately not
// the floats nearest to pi/180 and 180/pi.
TEST(MathConstantsTest, AreTheSinglePrecisionValuesOfTheRoundedPi)
{
    EXPECT_EQ(EPSILON, 0.00001f);
    EXPECT_EQ(DEG2RAD, 0.017453294f);
    EXPECT_EQ(RAD2DEG, 57.295773f);
    EXPECT_EQ(DEG2RAD, static_cast<float>(3.141593 / 180));
    EXPECT_EQ(RAD2DEG, static_cast<float>(180 / 3.141593));
    const float nearestDeg2Rad = static_cast<float>(3.14159265358979323846 / 180);
    const float nearestRad2Deg = static_cast<float>(180 / 3.14159265358979323846);
    EXPECT_EQ(DEG2RAD, std::nextafter(nearestDeg2Rad, 1.0f));
    EXPECT_EQ(RAD2DEG, std::nextafter(std::nextafter(nearestRad2Deg, 0.0f), 0.0f));
}

// 57.295773 * 1.5707964 (the float arctangent of 1 over 0) rounds to 89.999992, not 90.
TEST(MathConstantsTest, AQuarterTurnReadsBackJustUnderNinetyDegrees)
{
    const float angle = Matrix2(0, 1, -1, 0).getAngle();
    EXPECT_LT(angle, 90.0f);
    EXPECT_NEAR(angle, 90.0f, 1e-5f);
}
} // namespace
