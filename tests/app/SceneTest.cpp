// The scene the demo builds before any window exists: its spiral, circle and seeded pipe.
#include "app/Scene.h"

#include "StdoutCapture.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

namespace
{

TEST(SceneSetUp, PrintsTheEndsOfTheSpiralAndSeedsThePipeWithItsFirstPoint)
{
    app::drawMode = 2;
    app::screenWidth = 10;
    app::cameraAngleX = 45;
    app::mouseRightDown = true;
    app::currIndex = 17;

    EXPECT_EQ(capturedStdout([] { EXPECT_TRUE(app::initSharedMem()); }),
              "fitst point: (4, -3, 0)\nlast point: (-1.00001, 3.00001, 9.72043e-05)\n");

    EXPECT_EQ(app::path.size(), 300u);
    EXPECT_EQ(app::circle.size(), 101u);
    ASSERT_EQ(app::pipe.getPathCount(), 1);
    EXPECT_EQ(app::pipe.getPathPoint(0), app::path[0]);
    ASSERT_EQ(app::pipe.getContourCount(), 1);
    // The seed ring is the circle moved to the first point, not turned.
    const auto& ring = app::pipe.getContour(0);
    ASSERT_EQ(ring.size(), app::circle.size());
    for (size_t j = 0; j < ring.size(); ++j)
    {
        EXPECT_EQ(ring[j], app::circle[j] + app::path[0]);
    }

    EXPECT_EQ(app::currIndex, 0);
    EXPECT_EQ(app::drawMode, 0);
    EXPECT_EQ(app::screenWidth, 600);
    EXPECT_EQ(app::screenHeight, 600);
    EXPECT_EQ(app::cameraAngleX, 0);
    EXPECT_FALSE(app::mouseRightDown);
}

} // namespace
