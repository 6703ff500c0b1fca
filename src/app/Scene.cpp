// Sets up the scene from the demo's spiral and circle, seeds the pipe, clears up at exit.
#include "app/Scene.h"

#include "app/AppState.h"
#include "app/PipeBuffers.h"
#include "geometry/Shapes.h"

#include <iostream>

namespace app
{

bool initSharedMem()
{
    cameraAngleX = 0;
    cameraAngleY = 0;
    screenWidth = 600;
    screenHeight = 600;
    mouseLeftDown = false;
    mouseRightDown = false;
    drawMode = 0;

    path = demoSpiralPath();
    std::cout << "fitst point: " << path.front() << std::endl;
    std::cout << "last point: " << path.back() << std::endl;

    circle = demoCircle();
    seedPipe();
    currIndex = 0;
    return true;
}

void seedPipe()
{
    const std::vector<Vector3> firstPoint(path.begin(), path.begin() + (path.empty() ? 0 : 1));
    pipe.set(firstPoint, circle);
}

void exitCB()
{
    clearSharedMem();
}

// The shader programs live as long as the process: only the buffers are released.
void clearSharedMem()
{
    destroyPipeBuffers();
}

} // namespace app
