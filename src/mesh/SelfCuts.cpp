// Ball joints from the joint rule, near passes from the segment grid, merged in path order.
#include "mesh/SelfCuts.h"

#include "mesh/Errors.h"
#include "mesh/JointShape.h"
#include "mesh/ParallelTasks.h"
#include "mesh/PlatformFiles.h"
#include "mesh/SelfContact.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <sstream>

namespace
{

// "12-13": the lines of a segment's two points.
std::string segmentLines(const SweepPath& path, std::size_t segment)
{
    return std::to_string(path.lines[segment]) + "-" +
           std::to_string(path.lines[(segment + 1) % path.size()]);
}

std::string distanceText(double distance)
{
    std::ostringstream text;
    text.precision(6);
    text << distance;
    return text.str();
}

std::string warningFor(const SweepPath& path, const CutPlace& place)
{
    if (place.kind == CutPlace::ball)
    {
        return "the joint is too sharp for a mitre or an arc within its segments: a ball "
               "joint, where the tube overlaps itself";
    }
    return "the tube passes " + distanceText(place.distance) + " from its own part at lines " +
           segmentLines(path, place.second) + ", within its radii: the solid cuts itself there";
}

} // namespace

std::vector<CutPlace> findCutPlaces(const SweepPath& path, bool closed, double mitreLimit,
                                    unsigned threads)
{
    const std::vector<std::vector<CutPlace>> balls = spanResults<std::vector<CutPlace>>(
        path.size(), threads,
        [&](std::size_t first, std::size_t last)
        {
            std::vector<CutPlace> found;
            for (std::size_t i = first; i < last; ++i)
            {
                // The joint's kind does not depend on how finely it turns nor on a U-turn's axis.
                if (jointAt(path, i, closed, mitreLimit, 3, Vector3d()).kind == JointKind::ball)
                {
                    found.push_back({CutPlace::ball, i, i, 0});
                }
            }
            return found;
        });
    std::vector<CutPlace> places;
    for (const std::vector<CutPlace>& found : balls)
    {
        places.insert(places.end(), found.begin(), found.end());
    }
    for (const SegmentContact& contact : findSelfContacts(path, closed, threads))
    {
        places.push_back({CutPlace::near, contact.first, contact.second, contact.distance});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const CutPlace& a, const CutPlace& b) { return a.first < b.first; });
    return places;
}

void warnCutPlaces(Warnings& warnings, const SweepPath& path, const std::vector<CutPlace>& places,
                   bool alone)
{
    // Where --report cannot be given, the count of the places not shown says so.
    const char* const kind =
        alone ? "places where the tube cuts itself (--report FILE lists every one)"
              : "places where the tube cuts itself (--report FILE lists every one of a path "
                "swept alone)";
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        // Past the first few the sink only counts them, so their text is not made: a random walk
        // has thousands.
        const bool shown = i < Warnings::shownPerKind;
        warnings.warn(kind, shown ? path.where(places[i].first) : std::string(),
                      shown ? warningFor(path, places[i]) : std::string());
    }
}

void writeCutReport(const std::string& file, const SweepPath& path,
                    const std::vector<CutPlace>& places)
{
    std::string text = "# " + path.name +
                       ": where the tube cuts itself: kind, lines, the other part's lines, the "
                       "distance between the path's parts\n";
    for (const CutPlace& place : places)
    {
        const bool ball = place.kind == CutPlace::ball;
        const std::string lines =
            ball ? std::to_string(path.lines[place.first]) : segmentLines(path, place.first);
        const std::string other = ball ? lines : segmentLines(path, place.second);
        text += (ball ? "ball\t" : "near\t") + lines + "\t" + other + "\t" +
                distanceText(place.distance) + "\n";
    }
    // As the mesh is: the old report or the whole new one, under a UTF-8 name on every platform.
    platformFiles::Destination out(file);
    out.write(text.data(), text.size());
    out.commit();
}
