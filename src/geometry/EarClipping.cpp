// Bridges as the ray from a hole's rightmost point first meets the loop, then the nearest point
// it can see; holes go rightmost first, so the bridge of one never crosses a hole not yet joined.
#include "geometry/EarClipping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// A point of the one loop; a bridge's ends come twice, as two nodes of one point.
struct Node
{
    std::size_t point;
    std::size_t prev, next;
};

class Clipper
{
public:
    explicit Clipper(const std::vector<Point2>& points) : points(points) {}

    // The nodes of a loop of `count` points from `first`, linked in a ring; its first node.
    std::size_t addLoop(std::size_t first, std::size_t count)
    {
        const std::size_t start = nodes.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            nodes.push_back({first + i, start + (i + count - 1) % count, start + (i + 1) % count});
        }
        return start;
    }

    // Joins the hole whose rightmost node is `hole` to the loop through `outline`.
    void bridge(std::size_t outline, std::size_t hole)
    {
        const std::size_t to = bridgeEnd(outline, hole);
        // to -> hole ... round the hole ... -> hole' -> to' -> what followed `to`.
        const std::size_t holeCopy = copy(hole), toCopy = copy(to);
        const std::size_t afterTo = nodes[to].next, beforeHole = nodes[hole].prev;
        link(to, hole);
        link(beforeHole, holeCopy);
        link(holeCopy, toCopy);
        link(toCopy, afterTo);
    }

    std::vector<std::array<std::size_t, 3>> clip(std::size_t start, std::size_t count)
    {
        std::vector<std::array<std::size_t, 3>> triangles;
        std::size_t at = start;
        std::size_t tried = 0;
        while (count > 3)
        {
            // Past a whole round with no ear, rounding alone can stop one: take the convex
            // corner, or failing that any, so every point stays a corner.
            const bool relaxed = tried > count;
            if (isEar(at) || (relaxed && (area(at) > 0 || tried > 2 * count)))
            {
                triangles.push_back(corners(at));
                const std::size_t after = nodes[at].next;
                link(nodes[at].prev, after);
                --count;
                at = after;
                tried = 0;
                continue;
            }
            at = nodes[at].next;
            ++tried;
        }
        triangles.push_back(corners(at));
        return triangles;
    }

private:
    const Point2& of(std::size_t node) const { return points[nodes[node].point]; }

    static double cross(const Point2& a, const Point2& b, const Point2& c)
    {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }

    // Twice the signed area of the corner at `node` with its neighbours: positive where convex.
    double area(std::size_t node) const
    {
        return cross(of(nodes[node].prev), of(node), of(nodes[node].next));
    }

    std::array<std::size_t, 3> corners(std::size_t node) const
    {
        return {nodes[nodes[node].prev].point, nodes[node].point, nodes[nodes[node].next].point};
    }

    // On or inside the counter-clockwise triangle abc.
    static bool inTriangle(const Point2& a, const Point2& b, const Point2& c, const Point2& p)
    {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    }

    bool isEar(std::size_t node) const
    {
        if (!(area(node) > 0))
        {
            return false;
        }
        const std::size_t a = nodes[node].prev, c = nodes[node].next;
        const std::size_t own[] = {nodes[a].point, nodes[node].point, nodes[c].point};
        for (std::size_t p = nodes[c].next; p != a; p = nodes[p].next)
        {
            const std::size_t point = nodes[p].point;
            if (std::find(std::begin(own), std::end(own), point) == std::end(own) &&
                inTriangle(of(a), of(node), of(c), points[point]))
            {
                return false;
            }
        }
        return true;
    }

    // The loop's node the bridge from `hole` goes to: where a ray to +x first meets the loop,
    // or the point nearest the ray's direction inside the triangle that hit spans.
    std::size_t bridgeEnd(std::size_t outline, std::size_t hole) const
    {
        const Point2 h = of(hole);
        double nearestX = std::numeric_limits<double>::infinity();
        std::size_t to = outline;
        std::size_t p = outline;
        do
        {
            const Point2 a = of(p), b = of(nodes[p].next);
            // Edges the ray meets from inside run upwards on a counter-clockwise loop.
            if (a.y <= h.y && h.y <= b.y && a.y != b.y)
            {
                const double x = a.x + (h.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x >= h.x && x < nearestX)
                {
                    nearestX = x;
                    to = a.x > b.x ? p : nodes[p].next;
                }
            }
            p = nodes[p].next;
        } while (p != outline);

        const Point2 hit = {nearestX, h.y}, end = of(to);
        if (end.y == h.y)
        {
            return seeing(to, h);
        }
        // Points inside the triangle hole, hit, end would block the bridge: the one at the
        // smallest angle to the ray can be seen from the hole.
        const bool below = end.y < h.y;
        const Point2& first = below ? end : hit;
        const Point2& second = below ? hit : end;
        double smallest = std::numeric_limits<double>::infinity();
        p = outline;
        do
        {
            const Point2 q = of(p);
            if (nodes[p].point != nodes[to].point && q.x > h.x && inTriangle(h, first, second, q))
            {
                const double slope = std::fabs(q.y - h.y) / (q.x - h.x);
                if (slope < smallest || (slope == smallest && q.x < of(to).x))
                {
                    smallest = slope;
                    to = p;
                }
            }
            p = nodes[p].next;
        } while (p != outline);
        return seeing(to, h);
    }

    // Of the nodes of `node`'s point (a bridge's end is two), the one whose corner opens
    // towards `p`.
    std::size_t seeing(std::size_t node, const Point2& p) const
    {
        std::size_t at = node;
        do
        {
            if (nodes[at].point == nodes[node].point && opensTowards(at, p))
            {
                return at;
            }
            at = nodes[at].next;
        } while (at != node);
        return node;
    }

    bool opensTowards(std::size_t node, const Point2& p) const
    {
        const Point2 &a = of(node), &before = of(nodes[node].prev), &after = of(nodes[node].next);
        if (cross(before, a, after) > 0)
        {
            return cross(a, p, after) <= 0 && cross(a, before, p) <= 0;
        }
        return cross(a, p, before) > 0 || cross(a, after, p) > 0;
    }

    std::size_t copy(std::size_t node)
    {
        nodes.push_back(nodes[node]);
        return nodes.size() - 1;
    }

    void link(std::size_t from, std::size_t to)
    {
        nodes[from].next = to;
        nodes[to].prev = from;
    }

    const std::vector<Point2>& points;
    std::vector<Node> nodes;
};

} // namespace

std::vector<std::array<std::size_t, 3>> clipEars(const std::vector<Point2>& points,
                                                 const std::vector<std::size_t>& loopSizes)
{
    Clipper clipper(points);
    const std::size_t outline = clipper.addLoop(0, loopSizes.front());
    std::size_t count = loopSizes.front();
    // Each hole's rightmost point, and the hole, rightmost first.
    std::vector<std::pair<std::size_t, std::size_t>> holes;
    std::size_t first = loopSizes.front();
    for (std::size_t k = 1; k < loopSizes.size(); ++k)
    {
        std::size_t rightmost = first;
        for (std::size_t i = first; i < first + loopSizes[k]; ++i)
        {
            rightmost = points[i].x > points[rightmost].x ? i : rightmost;
        }
        holes.push_back({rightmost, k});
        first += loopSizes[k];
    }
    std::sort(holes.begin(), holes.end(),
              [&](const auto& a, const auto& b) { return points[a.first].x > points[b.first].x; });
    std::vector<std::size_t> loopFirst(loopSizes.size());
    for (std::size_t k = 1; k < loopSizes.size(); ++k)
    {
        loopFirst[k] = loopFirst[k - 1] + loopSizes[k - 1];
    }
    for (const auto& [rightmost, k] : holes)
    {
        const std::size_t start = clipper.addLoop(loopFirst[k], loopSizes[k]);
        clipper.bridge(outline, start + (rightmost - loopFirst[k]));
        count += loopSizes[k] + 2;
    }
    return clipper.clip(outline, count);
}
