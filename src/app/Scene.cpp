// Sets up the scene from the demo's spiral and circle, seeds the pipe, releases the buffers.
#include "app/Scene.h"

#include "app/AppState.h"
#include "geometry/Shapes.h"
#include "gl/glExtension.h"
#include "gl/glPlatform.h"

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

void clearSharedMem()
{
    if (!vboSupported)
        return;
    // After the window is closed its context is gone: there is nothing left to delete then.
    if (glPlatform::hasCurrentContext() && pglDeleteBuffers != nullptr)
    {
        pglDeleteBuffers(1, &vboId);
        pglDeleteBuffers(1, &iboId);
    }
    iboId = 0;
    vboId = 0;
}

} // namespace app
