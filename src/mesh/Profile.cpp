// Checked in double on the points as float holds them, so what is swept is what was checked.
// Every pair of edges is compared: profiles are drawn, a few hundred points at most.
#include "mesh/Profile.h"

#include "geometry/EarClipping.h"
#include "mesh/Errors.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double pi = 3.14159265358979323846;

using Point = Point2;

Point at(const ProfilePoint& p)
{
    return {p.x, p.y};
}

double cross(const Point& a, const Point& b, const Point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Twice the loop's signed area: positive counter-clockwise.
double signedArea(const ProfileLoop& loop)
{
    double sum = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const ProfilePoint& a = loop[i];
        const ProfilePoint& b = loop[(i + 1) % loop.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

// Whether c, on the line through a and b, lies within the segment ab.
bool within(const Point& a, const Point& b, const Point& c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Segments ab and cd meet, touching included.
bool meet(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const double abc = cross(a, b, c), abd = cross(a, b, d);
    const double cda = cross(c, d, a), cdb = cross(c, d, b);
    if (((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) &&
        ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0)))
    {
        return true;
    }
    return (abc == 0 && within(a, b, c)) || (abd == 0 && within(a, b, d)) ||
           (cda == 0 && within(c, d, a)) || (cdb == 0 && within(c, d, b));
}

// Inside the loop, for a point on none of its edges: an even-odd count of crossings.
bool inside(const ProfileLoop& loop, const Point& p)
{
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    {
        const Point a = at(loop[i]), b = at(loop[j]);
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        {
            in = !in;
        }
    }
    return in;
}

// The loop without repeats of the point before, its last point's of its first included.
ProfileLoop withoutRepeats(const ProfileLoop& loop)
{
    ProfileLoop kept;
    for (const ProfilePoint& p : loop)
    {
        if (kept.empty() || kept.back().x != p.x || kept.back().y != p.y)
        {
            kept.push_back(p);
        }
    }
    while (kept.size() > 1 && kept.back().x == kept.front().x && kept.back().y == kept.front().y)
    {
        kept.pop_back();
    }
    return kept;
}

// Where the loop starts in the file, whichever way it was turned.
std::uint64_t firstLine(const ProfileLoop& loop)
{
    return std::min_element(loop.begin(), loop.end(),
                            [](const ProfilePoint& a, const ProfilePoint& b)
                            { return a.line < b.line; })
        ->line;
}

struct Edge
{
    std::size_t loop, from; // the edge from point `from` of its loop to the next one
};

class ProfileCheck
{
public:
    ProfileCheck(const std::vector<ProfileLoop>& loops, const std::string& name)
        : loops(loops), name(name)
    {
    }

    [[noreturn]] void fail(std::uint64_t line, const std::string& why) const
    {
        throw InputError(name + ":" + std::to_string(line) + ": " + why);
    }

    void noCrossings() const
    {
        std::vector<Edge> edges;
        for (std::size_t k = 0; k < loops.size(); ++k)
        {
            for (std::size_t i = 0; i < loops[k].size(); ++i)
            {
                edges.push_back({k, i});
            }
        }
        for (std::size_t e = 0; e < edges.size(); ++e)
        {
            for (std::size_t f = 0; f < e; ++f)
            {
                checkPair(edges[f], edges[e]);
            }
        }
    }

    // Each hole inside the outline and in no other hole; none crosses another, so one point
    // of it tells.
    void holesInside() const
    {
        for (std::size_t k = 1; k < loops.size(); ++k)
        {
            const Point p = at(loops[k].front());
            if (!inside(loops[0], p))
            {
                fail(firstLine(loops[k]), "the hole lies outside the outline (line " +
                                              std::to_string(firstLine(loops[0])) + ")");
            }
            for (std::size_t other = 1; other < loops.size(); ++other)
            {
                if (other != k && inside(loops[other], p))
                {
                    fail(firstLine(loops[k]), "the hole lies inside the hole at line " +
                                                  std::to_string(firstLine(loops[other])));
                }
            }
        }
    }

private:
    Point start(const Edge& e) const { return at(loops[e.loop][e.from]); }
    Point end(const Edge& e) const
    {
        return at(loops[e.loop][(e.from + 1) % loops[e.loop].size()]);
    }

    // Edges next to each other share a point and may only meet there; others never meet.
    void checkPair(const Edge& f, const Edge& e) const
    {
        const std::size_t size = loops[e.loop].size();
        const bool sameLoop = f.loop == e.loop;
        // The later edge in the file, or the point where it turns back.
        const std::uint64_t blamed = loops[e.loop][e.from].line;
        const std::string what = sameLoop ? "the loop crosses itself"
                                          : "the loop crosses the loop at line " +
                                                std::to_string(firstLine(loops[f.loop]));
        if (sameLoop && (e.from == f.from + 1 || (f.from == 0 && e.from + 1 == size)))
        {
            // f ends where e starts, or e ends where f starts: only a turn straight back meets.
            const bool fFirst = e.from == f.from + 1;
            const Point a = fFirst ? start(f) : start(e), b = fFirst ? end(f) : end(e);
            const Point c = fFirst ? end(e) : end(f);
            if (cross(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0)
            {
                fail(blamed, what + " (it turns straight back)");
            }
            return;
        }
        if (meet(start(f), end(f), start(e), end(e)))
        {
            fail(blamed, what);
        }
    }

    const std::vector<ProfileLoop>& loops;
    const std::string& name;
};

// Whether the corner at b, from a to c, turns by more than the crease angle.
bool creases(const Point& a, const Point& b, const Point& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    return cosine < std::cos(creaseDegrees * pi / 180);
}

} // namespace

Profile makeProfile(std::vector<ProfileLoop> loops, const std::string& name)
{
    std::vector<ProfileLoop> kept;
    for (const ProfileLoop& loop : loops)
    {
        ProfileLoop points = withoutRepeats(loop);
        if (points.size() < 3 && !loop.empty())
        {
            throw InputError(name + ":" + std::to_string(loop.front().line) +
                             ": a loop needs 3 distinct points, this one has " +
                             std::to_string(points.size()));
        }
        if (!points.empty())
        {
            kept.push_back(std::move(points));
        }
    }
    if (kept.empty())
    {
        throw InputError(name + ": no points: a profile needs a loop of 3 or more");
    }
    // Checked as the file has them, so a message names the later of the edges that meet.
    const ProfileCheck check(kept, name);
    for (const ProfileLoop& loop : kept)
    {
        if (signedArea(loop) == 0)
        {
            check.fail(firstLine(loop), "the loop has no area");
        }
    }
    check.noCrossings();
    check.holesInside();
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
        // The outline counter-clockwise, the holes clockwise: every side then faces out.
        if ((signedArea(kept[k]) > 0) != (k == 0))
        {
            std::reverse(kept[k].begin(), kept[k].end());
        }
    }

    Profile profile;
    std::vector<Point2> points;
    std::vector<std::size_t> sizes;
    for (const ProfileLoop& loop : kept)
    {
        sizes.push_back(loop.size());
        profile.section.loopSizes.push_back(loop.size());
        for (std::size_t i = 0; i < loop.size(); ++i)
        {
            const ProfilePoint& p = loop[i];
            points.push_back({p.x, p.y});
            profile.contour.push_back(Vector3(p.x, p.y, 0));
            profile.extent = std::max(profile.extent, std::hypot(p.x, p.y));
            profile.section.creased.push_back(creases(at(loop[(i + loop.size() - 1) % loop.size()]),
                                                      at(p), at(loop[(i + 1) % loop.size()])));
        }
    }
    for (const auto& triangle : clipEars(points, sizes))
    {
        profile.section.capTriangles.push_back({triangle[0], triangle[1], triangle[2]});
    }
    return profile;
}

void scaleToExtent(SweepPath& path, const Profile& profile)
{
    path.radii.scale(profile.extent);
}
