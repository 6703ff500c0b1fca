// The cross-section a run sweeps, and each path made ready for it.
#include "mesh/RunSweeping.h"

#include "geometry/Shapes.h"
#include "mesh/FrameNotices.h"

PathRules rulesOf(const Options& options)
{
    return {options.tube.closed, options.tube.mitreLimit, options.recentre, options.report,
            options.strict};
}

Sweeping sweepingFor(const Options& options, float radius, const Profile* profile)
{
    Sweeping sweeping = {{}, radius, options.tube, rulesOf(options), options.out};
    if (profile)
    {
        sweeping.contour = profile->contour;
        sweeping.contourRadius = profile->extent;
        sweeping.tube.section = &profile->section;
        sweeping.tube.frame.symmetry =
            1; // a profile is taken to map onto itself only by a whole turn
        return sweeping;
    }
    const int demoSides = static_cast<int>(demoCircle().size()) - 1;
    sweeping.contour =
        options.demo && !options.radius && !options.sides
            ? demoCircle()
            : buildCircle(radius, options.sides.value_or(options.demo ? demoSides : defaultSides));
    sweeping.contour.pop_back(); // the closing point, which repeats the first
    return sweeping;
}

void prepareForSweeping(SweepPath& path, const Sweeping& sweeping, const Profile* profile,
                        Warnings& warnings, unsigned threads)
{
    if (profile)
    {
        scaleToExtent(path, *profile);
    }
    preparePath(path, sweeping.rules, warnings, threads);
    warnAboutFrame(path, sweeping.contour, sweeping.tube, warnings);
}
