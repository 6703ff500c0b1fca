// Both found before the sweep from the path alone, so a streamed mesh need not be held back.
#include "mesh/FrameNotices.h"

#include "mesh/FrameSteering.h"
#include "mesh/PathMagnitudes.h"
#include "mesh/TubeSweep.h"
#include "mesh/Warnings.h"

#include <cmath>
#include <sstream>
#include <string>

namespace
{

constexpr double pi = 3.14159265358979323846;

// An angle for a message, in degrees to six digits: enough to tell a rounding from the request.
// A planar loop's turn of the frame is rounding, and shown as the 0 it is.
std::string degrees(double radians)
{
    const double value = radians * 180 / pi;
    std::ostringstream text;
    text.precision(6);
    text << (std::fabs(value) < 5e-7 ? 0.0 : value) << "°";
    return text.str();
}

} // namespace

void warnAboutFrame(const SweepPath& path, const std::vector<Vector3>& contour,
                    const TubeOptions& options, Warnings& warnings)
{
    const FrameSteering& frame = options.frame;
    if (frame.up)
    {
        const std::vector<std::uint64_t> lines =
            linesAlongUp(path, options.closed, options.mitreLimit, contour.size(), *frame.up);
        if (!lines.empty())
        {
            warnings.warn("paths that run along --up", path.name,
                          "the path runs within " + shortNumber(alongUpDegrees) + "° of --up at " +
                              linesOf(lines) +
                              ": the frame carried from the joint before is kept there");
        }
    }
    if (frame.twistDegrees && options.closed)
    {
        const TubeSweep sweep(path, contour, 1, true, false, options.mitreLimit, frame);
        const double total = sweep.twistUsed() + sweep.getSeamTwist();
        warnings.warn(
            "closed loops whose twist is rounded", path.name,
            "--twist " + shortNumber(*frame.twistDegrees) + " on a closed loop: twisted by " +
                degrees(sweep.twistUsed()) + " so that with the loop's own turn of the frame (" +
                degrees(sweep.getSeamTwist()) + ") the seam closes on the section turned by " +
                degrees(total) + ", a multiple of 360°/" +
                std::to_string(frame.symmetryOf(contour.size())));
    }
}
