// Segments are cut into pieces no longer than a cell less the reach and each piece filed under
// the cell of its middle; two segments within reach then have pieces in neighbouring cells. The
// cells are hashed into buckets by a counting sort, so the grid costs two passes and no map.
#include "mesh/SelfContact.h"

#include "mesh/ParallelTasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// A piece of a segment and its cell's fingerprint: 8 bytes a piece. Two cells of one bucket
// that share a fingerprint only cost distances worked out in vain.
struct Piece
{
    std::uint32_t segment;
    std::uint32_t fingerprint;
};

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

class ContactGrid
{
public:
    ContactGrid(const SweepPath& path, bool closed) : path(path), closed(closed)
    {
        const std::size_t n = path.size();
        segments = closed ? n : n - 1;
        along.resize(n + 1);
        for (std::size_t i = 0; i < segments; ++i)
        {
            along[i + 1] = along[i] + (end(i) - path.points[i]).length();
        }
        const double largest = path.radii.largest();
        double longest = 0;
        for (std::size_t i = 0; i < segments; ++i)
        {
            longest = std::max(longest, along[i + 1] - along[i]);
        }
        // Two segments in reach are at most 2 r apart, so the middles of two pieces of theirs
        // lie within 2 r and a piece's length: a cell that wide puts them in neighbouring cells.
        // Pieces as long as the segments where they are short (the fewest cells to look in),
        // else twice the reach, which looks at the fewest pieces a length of path; never
        // shorter than an eighth of the mean segment, whatever the radius.
        const double reach = 2 * largest;
        pieceLength =
            std::max(std::min(longest, 2 * reach), along[segments] / (8 * double(segments)));
        // A little wider, so that rounding cannot move a middle past the cell's edge.
        cellSize = (reach + pieceLength) * (1 + 1e-9);
        origin = path.points.front();
        file();
    }

    std::vector<SegmentContact> contacts(unsigned threads) const
    {
        std::vector<std::vector<SegmentContact>> spanFound(spanCount(threads));
        runSpans(segments, threads,
                 [&](std::size_t span, std::size_t first, std::size_t last)
                 { contactsFrom(first, last, spanFound[span]); });
        std::vector<SegmentContact> found;
        for (const std::vector<SegmentContact>& some : spanFound)
        {
            found.insert(found.end(), some.begin(), some.end());
        }
        // A segment of several pieces may be met from more than one.
        const auto order = [](const SegmentContact& a, const SegmentContact& b)
        { return a.first != b.first ? a.first < b.first : a.second < b.second; };
        std::sort(found.begin(), found.end(), order);
        const auto same = [](const SegmentContact& a, const SegmentContact& b)
        { return a.first == b.first && a.second == b.second; };
        found.erase(std::unique(found.begin(), found.end(), same), found.end());
        return found;
    }

private:
    // The pairs whose first segment is from `first` to `last` (not included), into `found`.
    void contactsFrom(std::size_t first, std::size_t last, std::vector<SegmentContact>& found) const
    {
        // Neighbouring pieces of the path mostly share a cell: its neighbours are gathered once.
        std::vector<std::uint32_t> near;
        Cell gathered{0, 0, 0};
        for (std::size_t s = first; s < last; ++s)
        {
            const std::size_t count = pieceCount(s);
            for (std::size_t j = 0; j < count; ++j)
            {
                const Cell cell = cellOf(pieceMiddle(s, j, count));
                if ((s == first && j == 0) || !sameCell(cell, gathered))
                {
                    gatherNeighbours(cell, near);
                    gathered = cell;
                }
                for (const std::uint32_t t : near)
                {
                    if (t > s)
                    {
                        check(s, t, found);
                    }
                }
            }
        }
    }

    // The point segment s ends at; no division, since it runs for every candidate pair.
    std::size_t endOf(std::size_t s) const { return s + 1 == path.size() ? 0 : s + 1; }
    const Vector3d& end(std::size_t s) const { return path.points[endOf(s)]; }

    double radiusOf(std::size_t s) const { return std::max(path.radii[s], path.radii[endOf(s)]); }

    std::size_t pieceCount(std::size_t s) const
    {
        const double length = along[s + 1] - along[s];
        return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(length / pieceLength)));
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

    std::size_t bucketOf(std::uint64_t mix) const { return mix & (bucketStarts.size() - 2); }

    // Each piece, in a pass that counts the pieces of every bucket and one that files them.
    template <typename Visit> void forEachPiece(Visit visit) const
    {
        for (std::size_t s = 0; s < segments; ++s)
        {
            const std::size_t count = pieceCount(s);
            for (std::size_t j = 0; j < count; ++j)
            {
                const std::uint64_t mix = mixed(cellOf(pieceMiddle(s, j, count)));
                visit(Piece{std::uint32_t(s), fingerprintOf(mix)}, mix);
            }
        }
    }

    void file()
    {
        std::size_t total = 0;
        forEachPiece([&](const Piece&, std::uint64_t) { ++total; });
        // Two to four pieces a bucket: the fingerprints keep the longer runs cheap, and the
        // starts cost one or two bytes a piece, not two to four.
        std::size_t buckets = 1;
        while (4 * buckets < total)
        {
            buckets *= 2;
        }
        bucketStarts.assign(buckets + 1, 0);
        forEachPiece([&](const Piece&, std::uint64_t mix) { ++bucketStarts[bucketOf(mix) + 1]; });
        for (std::size_t b = 1; b <= buckets; ++b)
        {
            bucketStarts[b] += bucketStarts[b - 1];
        }
        pieces.resize(total);
        // Each bucket's start moved on as it fills, then moved back.
        forEachPiece([&](const Piece& piece, std::uint64_t mix)
                     { pieces[bucketStarts[bucketOf(mix)]++] = piece; });
        for (std::size_t b = buckets; b > 0; --b)
        {
            bucketStarts[b] = bucketStarts[b - 1];
        }
        bucketStarts[0] = 0;
    }

    // How far apart along the path the two segments lie, the shorter way round a loop.
    double gapAlong(std::size_t s, std::size_t t) const
    {
        const double forwards = along[t] - along[s + 1];
        return closed ? std::min(forwards, along[segments] - (along[t + 1] - along[s])) : forwards;
    }

    // The segments of every piece in the 27 cells round `middle`, into `near`. The buckets lie
    // anywhere in memory: every cell's is looked up before any is read, so that the loads
    // overlap rather than wait on one another.
    void gatherNeighbours(const Cell& middle, std::vector<std::uint32_t>& near) const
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
                    near.push_back(pieces[k].segment);
                }
            }
        }
    }

    void check(std::size_t s, std::size_t t, std::vector<SegmentContact>& found) const
    {
        const double rs = radiusOf(s);
        const double rt = radiusOf(t);
        if (gapAlong(s, t) <= pi * std::max(rs, rt))
        {
            return;
        }
        const double reach = rs + rt;
        // Most pairs are rejected by their middles alone.
        const double bound = (along[s + 1] - along[s] + along[t + 1] - along[t]) / 2 + reach;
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

    const SweepPath& path;
    bool closed;
    std::size_t segments = 0;
    std::vector<double> along; // the path's length up to each point
    double pieceLength = 1;    // the longest a piece may be
    double cellSize = 1;
    Vector3d origin;
    std::vector<std::uint32_t> bucketStarts; // bucket b's pieces are [start b, start b + 1)
    std::vector<Piece> pieces;
};

} // namespace

std::vector<SegmentContact> findSelfContacts(const SweepPath& path, bool closed, unsigned threads)
{
    if (path.size() < 2)
    {
        return {};
    }
    return ContactGrid(path, closed).contacts(threads);
}
