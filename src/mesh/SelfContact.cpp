// Segments are cut into pieces no longer than a cell less the reach and each piece filed under
// the cell of its middle; two segments within reach then have pieces in neighbouring cells. The
// cells are hashed into buckets by a counting sort, so a slab's grid costs three passes over the
// spans that reach it and no map.
#include "mesh/SelfContact.h"

#include "mesh/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{

constexpr double pi = 3.14159265358979323846;

// Cells count from the first point: a path's extent is at most its length, at most 8 segments'
// count of cells, so they fit 32 bits.
struct Cell
{
    std::int32_t x, y, z;
};

bool sameCell(const Cell& a, const Cell& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The cell's column (x, y) mixed by splitmix64's finaliser, so that every bit depends on both;
// the cells of a column follow one another by z from there. Its low half picks a bucket, so the
// three cells above one another that a look-up reads lie in neighbouring buckets, and its high
// half is the cell's fingerprint there.
std::uint64_t mixed(const Cell& c)
{
    std::uint64_t h = (std::uint64_t(std::uint32_t(c.x)) << 32) | std::uint32_t(c.y);
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9u;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebu;
    h ^= h >> 31;
    const std::uint32_t bucket = std::uint32_t(h) + std::uint32_t(c.z);
    // Odd, so the cells of one column that share a bucket have fingerprints of their own.
    const std::uint32_t fingerprint = std::uint32_t(h >> 32) ^ std::uint32_t(c.z) * 0x9e3779b9u;
    return (std::uint64_t(fingerprint) << 32) | bucket;
}

std::uint32_t fingerprintOf(std::uint64_t mix)
{
    return std::uint32_t(mix >> 32);
}

// The distance between segments p0-p1 and q0-q1.
double segmentDistance(const Vector3d& p0, const Vector3d& p1, const Vector3d& q0,
                       const Vector3d& q1)
{
    const Vector3d d1 = p1 - p0;
    const Vector3d d2 = q1 - q0;
    const Vector3d r = p0 - q0;
    const double a = d1.dot(d1);
    const double e = d2.dot(d2);
    const double f = d2.dot(r);
    const double c = d1.dot(r);
    const double b = d1.dot(d2);
    const double denominator = a * e - b * b;
    double s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
    double t = (b * s + f) / e;
    if (t < 0 || t > 1)
    {
        t = std::clamp(t, 0.0, 1.0);
        s = std::clamp((b * t - c) / a, 0.0, 1.0);
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

// The test both searches put the pairs they meet to, with what it needs of the path: segments
// far enough apart along it, then near enough in space.
struct PairTest
{
    const SweepPath& path;
    bool closed;
    double length = 0; // of the whole path

    // The point segment s ends at; no division, since it runs for every candidate pair.
    std::size_t endOf(std::size_t s) const { return s + 1 == path.size() ? 0 : s + 1; }
    const Vector3d& end(std::size_t s) const { return path.points[endOf(s)]; }

    double radiusOf(std::size_t s) const { return std::max(path.radii[s], path.radii[endOf(s)]); }

    // Segment s, from `sFrom` to `sTo` along the path, and segment t after it, from `tFrom` to
    // `tTo`: into `found` if they come within reach.
    void check(std::size_t s, double sFrom, double sTo, std::size_t t, double tFrom, double tTo,
               std::vector<SegmentContact>& found) const
    {
        const double rs = radiusOf(s);
        const double rt = radiusOf(t);
        // How far apart along the path they lie, the shorter way round a loop.
        const double forwards = tFrom - sTo;
        const double gap = closed ? std::min(forwards, length - (tTo - sFrom)) : forwards;
        if (gap <= pi * std::max(rs, rt))
        {
            return;
        }
        const double reach = rs + rt;
        // Most pairs are rejected by their middles alone.
        const double bound = (sTo - sFrom + tTo - tFrom) / 2 + reach;
        const Vector3d middles = (path.points[s] + end(s)) - (path.points[t] + end(t));
        if (middles.dot(middles) > 4 * bound * bound)
        {
            return;
        }
        const double distance = segmentDistance(path.points[s], end(s), path.points[t], end(t));
        if (distance < reach)
        {
            found.push_back({s, t, distance});
        }
    }
};

// The order the pairs are given in.
bool inOrder(const SegmentContact& a, const SegmentContact& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

double coordinate(const Vector3d& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The axis along which the path spreads furthest.
int longestAxis(const PathBounds& bounds)
{
    const Vector3d extent = bounds.high - bounds.low;
    return extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
}

// A short path's pairs: the segments' boxes sorted along the path's longest extent and swept,
// each meeting the open ones it overlaps. A box reaches twice its segment's radius past it,
// where a pair in reach needs only the two radii, so rounding cannot part two that touch.
std::vector<SegmentContact> sweptContacts(PairTest& pairs, std::size_t segments)
{
    const SweepPath& path = pairs.path;
    struct Box
    {
        Vector3d low, high;
        std::size_t segment;
    };
    std::vector<Box> boxes(segments);
    // Added up in the grid's order, so that the lengths come out the same.
    std::vector<double> along(segments + 1, 0);
    for (std::size_t s = 0; s < segments; ++s)
    {
        const Vector3d& a = path.points[s];
        const Vector3d& b = pairs.end(s);
        along[s + 1] = along[s] + (b - a).length();
        const double r = 2 * pairs.radiusOf(s);
        boxes[s] = {{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r},
                    {std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r},
                    s};
    }
    pairs.length = along[segments];
    const int axis = longestAxis(boundsOf(path.points));
    std::sort(boxes.begin(), boxes.end(),
              [axis](const Box& a, const Box& b)
              { return coordinate(a.low, axis) < coordinate(b.low, axis); });
    const auto overlap = [](const Box& a, const Box& b)
    {
        return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y &&
               b.low.y <= a.high.y && a.low.z <= b.high.z && b.low.z <= a.high.z;
    };
    std::vector<SegmentContact> found;
    std::vector<const Box*> open; // begun before the current box and reaching its start
    for (const Box& box : boxes)
    {
        const double start = coordinate(box.low, axis);
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](const Box* other)
                                  { return coordinate(other->high, axis) < start; }),
                   open.end());
        for (const Box* other : open)
        {
            if (overlap(box, *other))
            {
                const std::size_t s = std::min(box.segment, other->segment);
                const std::size_t t = std::max(box.segment, other->segment);
                pairs.check(s, along[s], along[s + 1], t, along[t], along[t + 1], found);
            }
        }
        open.push_back(&box);
    }
    return found;
}

// A piece filed in a slab's grid, with its segment's length along the path at either end: the
// search holds no such length for every point of the path.
struct FiledPiece
{
    std::uint32_t segment;
    std::uint32_t fingerprint;
    double from, to; // the path's length up to the segment's start and end
};

// Segments a span: only the path's length up to each span's start is kept, and the lengths
// within it are added up again from there, in the same order, so they come out the same.
constexpr std::size_t spanSegments = 512;

// The path is searched in slabs of cells across its longest extent, one at a time, each slab's
// grid holding the pieces in it and the cell on either side: a piece's 27 neighbouring cells
// then all lie in its slab's grid, and the pairs found are those of one grid for the whole path.
class ContactSearch
{
public:
    ContactSearch(const SweepPath& path, bool closed, std::size_t slabSegments)
        : path(path), pairs{path, closed}
    {
        const std::size_t n = path.size();
        segments = closed ? n : n - 1;
        double along = 0, longest = 0;
        for (std::size_t s = 0; s < segments; ++s)
        {
            if (s % spanSegments == 0)
            {
                spans.push_back({s, along, 0, 0});
            }
            const double next = along + (end(s) - path.points[s]).length();
            longest = std::max(longest, next - along);
            along = next;
        }
        const PathBounds bounds = boundsOf(path.points);
        pairs.length = along;
        const double largest = path.radii.largest();
        // Two segments in reach are at most 2 r apart, so the middles of two pieces of theirs
        // lie within 2 r and a piece's length: a cell that wide puts them in neighbouring cells.
        // Pieces as long as the segments where they are short (the fewest cells to look in),
        // else twice the reach, which looks at the fewest pieces a length of path; never
        // shorter than an eighth of the mean segment, whatever the radius.
        const double reach = 2 * largest;
        pieceLength = std::max(std::min(longest, 2 * reach), pairs.length / (8 * double(segments)));
        // A little wider, so that rounding cannot move a middle past the cell's edge.
        cellSize = (reach + pieceLength) * (1 + 1e-9);
        origin = path.points.front();
        axis = longestAxis(bounds);
        // A middle lies between its segment's ends, give or take rounding: a cell either side.
        firstCell = along_(cellOf(bounds.low)) - 1;
        const std::int32_t cells = along_(cellOf(bounds.high)) + 2 - firstCell;
        for (Span& span : spans)
        {
            span.lowest = cells;
            span.highest = 0;
            const std::size_t last = std::min(segments, span.first + spanSegments);
            for (std::size_t s = span.first; s <= last; ++s)
            {
                const std::int32_t cell = along_(cellOf(path.points[s % n])) - firstCell;
                span.lowest = std::min(span.lowest, cell - 1);
                span.highest = std::max(span.highest, cell + 1);
            }
        }
        slabs = std::max<std::int32_t>(
            1, std::min<std::int32_t>(cells / 4,
                                      std::int32_t((segments + slabSegments - 1) / slabSegments)));
        cellCount = cells;
    }

    std::vector<SegmentContact> contacts(unsigned threads)
    {
        std::vector<SegmentContact> found;
        TaskPool pool(unsigned(std::min<std::size_t>(threadsFor(threads), spans.size())));
        for (std::int32_t slab = 0; slab < slabs; ++slab)
        {
            const std::int32_t low = firstOfSlab(slab), high = firstOfSlab(slab + 1);
            file(low - 1, high + 1, pool);
            const std::vector<const Span*> reaching = spansReaching(low, high);
            std::vector<std::vector<SegmentContact>> spanFound(reaching.size());
            pool.run(reaching.size(),
                     [&](std::size_t i) { contactsOf(*reaching[i], low, high, spanFound[i]); });
            for (const std::vector<SegmentContact>& some : spanFound)
            {
                found.insert(found.end(), some.begin(), some.end());
            }
        }
        // A segment of several pieces may be met from more than one.
        std::sort(found.begin(), found.end(), inOrder);
        const auto same = [](const SegmentContact& a, const SegmentContact& b)
        { return a.first == b.first && a.second == b.second; };
        found.erase(std::unique(found.begin(), found.end(), same), found.end());
        return found;
    }

private:
    struct Span
    {
        std::size_t first; // segment
        double along;      // the path's length up to it
        // The cells across the path its pieces' middles may lie in, counted from firstCell.
        std::int32_t lowest, highest;
    };

    const Vector3d& end(std::size_t s) const { return pairs.end(s); }

    std::size_t pieceCount(double from, double to) const
    {
        return std::max<std::size_t>(
            1, static_cast<std::size_t>(std::ceil((to - from) / pieceLength)));
    }

    Vector3d pieceMiddle(std::size_t s, std::size_t j, std::size_t count) const
    {
        const double t = (double(j) + 0.5) / double(count);
        return path.points[s] + (end(s) - path.points[s]) * t;
    }

    Cell cellOf(const Vector3d& p) const
    {
        const Vector3d q = (p - origin) / cellSize;
        return {static_cast<std::int32_t>(std::floor(q.x)),
                static_cast<std::int32_t>(std::floor(q.y)),
                static_cast<std::int32_t>(std::floor(q.z))};
    }

    // The cell's place across the path, along the axis the slabs cut.
    std::int32_t along_(const Cell& c) const { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

    std::int32_t firstOfSlab(std::int32_t slab) const
    {
        return std::int32_t(std::int64_t(cellCount) * slab / slabs);
    }

    // The spans whose pieces may lie in cells from `low` to `high` (not included) across the path.
    std::vector<const Span*> spansReaching(std::int32_t low, std::int32_t high) const
    {
        std::vector<const Span*> reaching;
        for (const Span& span : spans)
        {
            if (span.lowest < high && span.highest >= low)
            {
                reaching.push_back(&span);
            }
        }
        return reaching;
    }

    // Each piece of the span's segments whose cell across the path is from `low` to `high` (not
    // included): visit(segment, from, to, cell), the path's length added up as it goes.
    template <typename Visit>
    void forEachPiece(const Span& span, std::int32_t low, std::int32_t high, Visit visit) const
    {
        double from = span.along;
        const std::size_t last = std::min(segments, span.first + spanSegments);
        for (std::size_t s = span.first; s < last; ++s)
        {
            const double to = from + (end(s) - path.points[s]).length();
            const std::size_t count = pieceCount(from, to);
            for (std::size_t j = 0; j < count; ++j)
            {
                const Cell cell = cellOf(pieceMiddle(s, j, count));
                const std::int32_t across = along_(cell) - firstCell;
                if (across >= low && across < high)
                {
                    visit(s, from, to, cell);
                }
            }
            from = to;
        }
    }

    std::size_t bucketOf(std::uint64_t mix) const { return mix & (bucketCount - 1); }

    // The pieces whose cells across the path are from `low` to `high` (not included) into the
    // grid: counted into their buckets, then each put at its bucket's next place.
    void file(std::int32_t low, std::int32_t high, TaskPool& pool)
    {
        const std::vector<const Span*> reaching = spansReaching(low, high);
        const auto eachSpan = [&](const auto& visit)
        {
            pool.run(reaching.size(),
                     [&](std::size_t span) { forEachPiece(*reaching[span], low, high, visit); });
        };
        // Some two to four pieces a bucket, by the reaching spans' segments: a segment is a piece
        // where segments are short, and the fingerprints keep longer runs cheap elsewhere.
        std::size_t segmentsReaching = 0;
        for (const Span* span : reaching)
        {
            segmentsReaching += std::min(segments, span->first + spanSegments) - span->first;
        }
        bucketCount = 1;
        while (4 * bucketCount < segmentsReaching)
        {
            bucketCount *= 2;
        }
        bucketStarts = std::make_unique<std::atomic<std::uint32_t>[]>(bucketCount + 1);
        eachSpan([&](std::size_t, double, double, const Cell& cell)
                 { ++bucketStarts[bucketOf(mixed(cell)) + 1]; });
        for (std::size_t b = 1; b <= bucketCount; ++b)
        {
            bucketStarts[b] += bucketStarts[b - 1];
        }
        const std::size_t total = bucketStarts[bucketCount];
        pieces.assign(total, FiledPiece{});
        // Each bucket's start moved on as it fills, then moved back; the order within a bucket
        // is the threads', which only the order the pairs are met in follows.
        eachSpan(
            [&](std::size_t s, double from, double to, const Cell& cell)
            {
                const std::uint64_t mix = mixed(cell);
                pieces[bucketStarts[bucketOf(mix)]++] = {std::uint32_t(s), fingerprintOf(mix), from,
                                                         to};
            });
        for (std::size_t b = bucketCount; b > 0; --b)
        {
            bucketStarts[b] = bucketStarts[b - 1].load();
        }
        bucketStarts[0] = 0;
    }

    // The pairs the span's pieces in the slab from `low` to `high` (not included) meet.
    void contactsOf(const Span& span, std::int32_t low, std::int32_t high,
                    std::vector<SegmentContact>& found) const
    {
        // Neighbouring pieces of the path mostly share a cell: its neighbours are gathered once.
        std::vector<const FiledPiece*> near;
        Cell gathered{0, 0, 0};
        bool any = false;
        forEachPiece(span, low, high,
                     [&](std::size_t s, double from, double to, const Cell& cell)
                     {
                         if (!any || !sameCell(cell, gathered))
                         {
                             gatherNeighbours(cell, near);
                             gathered = cell;
                             any = true;
                         }
                         for (const FiledPiece* t : near)
                         {
                             if (t->segment > s)
                             {
                                 pairs.check(s, from, to, t->segment, t->from, t->to, found);
                             }
                         }
                     });
    }

    // The pieces in the 27 cells round `middle`, into `near`. The buckets lie anywhere in
    // memory: every cell's is looked up before any is read, so that the loads overlap rather
    // than wait on one another.
    void gatherNeighbours(const Cell& middle, std::vector<const FiledPiece*>& near) const
    {
        constexpr int cells = 27;
        std::uint32_t fingerprints[cells];
        std::size_t first[cells], last[cells];
        int c = 0;
        for (std::int32_t dx = -1; dx <= 1; ++dx)
        {
            for (std::int32_t dy = -1; dy <= 1; ++dy)
            {
                for (std::int32_t dz = -1; dz <= 1; ++dz, ++c)
                {
                    const std::uint64_t mix = mixed({middle.x + dx, middle.y + dy, middle.z + dz});
                    const std::size_t b = bucketOf(mix);
                    fingerprints[c] = fingerprintOf(mix);
                    first[c] = bucketStarts[b];
                    last[c] = bucketStarts[b + 1];
                }
            }
        }
        near.clear();
        for (c = 0; c < cells; ++c)
        {
            for (std::size_t k = first[c]; k < last[c]; ++k)
            {
                if (pieces[k].fingerprint == fingerprints[c])
                {
                    near.push_back(&pieces[k]);
                }
            }
        }
    }

    const SweepPath& path;
    PairTest pairs;
    std::size_t segments = 0;
    double pieceLength = 1; // the longest a piece may be
    double cellSize = 1;
    Vector3d origin;
    int axis = 0; // the slabs' cut: x, y or z
    std::int32_t firstCell = 0, cellCount = 0, slabs = 1;
    std::vector<Span> spans;
    // The current slab's grid: bucket b's pieces are [start b, start b + 1).
    std::size_t bucketCount = 1;
    std::unique_ptr<std::atomic<std::uint32_t>[]> bucketStarts;
    std::vector<FiledPiece> pieces;
};

} // namespace

std::vector<SegmentContact> findSelfContacts(const SweepPath& path, bool closed, unsigned threads,
                                             std::size_t slabSegments, std::size_t sweptSegments)
{
    if (path.size() < 2)
    {
        return {};
    }
    const std::size_t segments = closed ? path.size() : path.size() - 1;
    if (segments <= sweptSegments)
    {
        PairTest pairs{path, closed};
        std::vector<SegmentContact> found = sweptContacts(pairs, segments);
        std::sort(found.begin(), found.end(), inOrder);
        return found;
    }
    return ContactSearch(path, closed, slabSegments).contacts(threads);
}
