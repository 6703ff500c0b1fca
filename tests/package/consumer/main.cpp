// Sweeps a circle round a right angle with the installed libraries and checks the ring after it.
#include "geometry/Pipe.h"
#include "geometry/Shapes.h"
#include "gl/glPlatform.h"
#include "util/Timer.h"

#include <cmath>
#include <iostream>

int main()
{
    Timer timer;
    timer.start();
    Pipe pipe({{0, 0, 0}}, buildCircle(1, 8));
    pipe.addPathPoint({0, 0, 1});
    pipe.addPathPoint({1, 0, 1});
    timer.stop();

    // Past the corner the ring is the unit circle around (1, 0, 1) in the plane x = 1.
    int faults = 0;
    for (const Vector3& q : pipe.getContour(2))
    {
        const Vector3 radial = q - Vector3(1, 0, 1);
        if (std::fabs(q.x - 1) > 1e-5f || std::fabs(radial.length() - 1) > 1e-5f)
        {
            std::cout << "ring 2 point off the circle: " << q << '\n';
            ++faults;
        }
    }
    // The gl library links and answers without a window.
    if (glPlatform::hasCurrentContext())
    {
        std::cout << "a GL context is current without a window\n";
        ++faults;
    }
    std::cout << "swept " << pipe.getContourCount() << " rings in "
              << timer.getElapsedTimeInMicroSec() << " us\n";
    return faults == 0 ? 0 : 1;
}
