// Where every vertex and triangle of a tube goes: counts for the file headers, and the
// triangles of each segment and cap by their corners, the same for every format.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A cross-section of several loops (a profile's outline and holes) as the layout numbers it.
struct Section
{
    std::vector<std::uint64_t> loopSizes; // the outline's points, then each hole's
    // The caps' triangles by the section's points, counter-clockwise seen along the path.
    std::vector<std::array<std::uint64_t, 3>> capTriangles;
    // Each point whose corner is sharper than the crease angle: each side keeps its own normal.
    std::vector<bool> creased;
};

// One vertex a position, so the tube is one closed solid by index: the caps' rims are the end
// rings' own vertices and a closed loop's last ring is ring 0's. Vertices in order: the start
// cap's centre, the rings, the end cap's centre. Triangles in order: the start cap, the
// segments, the end cap. Every face winds counter-clockwise seen from outside.
struct TubeLayout
{
    std::uint64_t sides = 0; // the points of a ring, every loop's
    std::uint64_t rings = 0; // as the sweep makes them: a closed loop's last one is ring 0 again
    bool closed = false;
    bool caps = false;
    // A closed loop twisted by whole steps of its section: the last ring's point j is ring 0's
    // point (j + seamShift) % sides. Always 0 for a profile, whose twist closes by whole turns.
    std::uint64_t seamShift = 0;
    // A profile's loops and cap triangles; none: one loop, each cap a fan round its centre.
    const Section* section = nullptr;

    // A triangle's corner: its vertex, and where it lies for the formats that give corners their
    // own normal or texture coordinates.
    enum class Part
    {
        side,
        capRim,
        capCentre,
    };
    struct Corner
    {
        std::uint64_t vertex;
        std::uint64_t ring; // as the sweep makes them
        // The ring's point counted round each loop with the loop's seam: the loop's first
        // point again at its end (for one loop, 0 to sides). A cap's corner: the point itself.
        std::uint64_t around;
        Part part = Part::side;
        std::uint64_t edge = 0; // a side's corner: the point its face's edge starts from
    };

    std::uint64_t storedRings() const { return closed ? rings - 1 : rings; }
    std::uint64_t capVertices() const { return caps && !section ? 1 : 0; } // a fan's centre
    std::uint64_t vertexCount() const { return 2 * capVertices() + storedRings() * sides; }
    std::uint64_t capTriangleCount() const
    {
        return section ? section->capTriangles.size() : sides;
    }
    std::uint64_t triangleCount() const
    {
        return (rings - 1) * 2 * sides + (caps ? 2 * capTriangleCount() : 0);
    }
    std::uint64_t loopCount() const { return section ? section->loopSizes.size() : 1; }
    // A ring's points with each loop's seam: the values `around` takes.
    std::uint64_t ringEntries() const { return sides + loopCount(); }

    bool storesRing(std::uint64_t ring) const { return ring < storedRings(); }
    bool isLastRing(std::uint64_t ring) const { return ring + 1 == rings; }
    std::uint64_t ringBase(std::uint64_t ring) const
    {
        return capVertices() + (storesRing(ring) ? ring : 0) * sides;
    }
    std::uint64_t capCentre(bool start) const
    {
        return start ? 0 : capVertices() + storedRings() * sides;
    }
    std::uint64_t capRing(bool start) const { return start ? 0 : rings - 1; }
    // Whether the start (or end) cap closes the tube at `ring`.
    bool capsRing(bool start, std::uint64_t ring) const { return caps && ring == capRing(start); }

    // The ring's point a side's corner is on: `around`, but a loop's first at its seam's end,
    // and on a closed loop's last ring the point of ring 0 it lies on.
    std::uint64_t pointOf(std::uint64_t ring, std::uint64_t around) const
    {
        const std::uint64_t point = loopPoint(around);
        return closed && isLastRing(ring) ? (point + seamShift) % sides : point;
    }

    std::uint64_t loopPoint(std::uint64_t around) const
    {
        if (!section)
        {
            return around < sides ? around : 0;
        }
        std::uint64_t first = 0;
        for (const std::uint64_t size : section->loopSizes)
        {
            if (around <= size)
            {
                return first + (around < size ? around : 0);
            }
            around -= size + 1;
            first += size;
        }
        return first;
    }

    // Point `around` (0 to sides) of a ring whose vertices start at `base`.
    Corner ringCorner(std::uint64_t base, std::uint64_t ring, std::uint64_t around,
                      Part part = Part::side) const
    {
        return {base + pointOf(ring, around), ring, around, part};
    }

    // A side's corner at `around`, on the face of the edge from point `edge`.
    Corner sideCorner(std::uint64_t base, std::uint64_t ring, std::uint64_t around,
                      std::uint64_t edge) const
    {
        return {base + pointOf(ring, around), ring, around, Part::side, edge};
    }

    // The triangles between ring - 1 and ring, as emit(a, b, c).
    template <typename Emit> void segmentTriangles(std::uint64_t ring, Emit emit) const
    {
        const std::uint64_t from = ringBase(ring - 1), to = ringBase(ring);
        std::uint64_t first = 0, seamed = 0; // the loop's first point, and its first `around`
        for (std::uint64_t k = 0; k < loopCount(); ++k)
        {
            const std::uint64_t size = section ? section->loopSizes[k] : sides;
            for (std::uint64_t j = 0; j < size; ++j)
            {
                const std::uint64_t around = seamed + j, edge = first + j;
                const Corner a = sideCorner(from, ring - 1, around, edge);
                const Corner ak = sideCorner(from, ring - 1, around + 1, edge);
                const Corner b = sideCorner(to, ring, around, edge);
                const Corner bk = sideCorner(to, ring, around + 1, edge);
                emit(a, ak, b);
                emit(ak, bk, b);
            }
            first += size;
            seamed += size + 1;
        }
    }

    // A fan round the cap's centre, facing back along the path at the start, forward at the end.
    // A profile's cap: its triangles, on the end ring's own points.
    template <typename Emit> void capTriangles(bool start, Emit emit) const
    {
        const std::uint64_t ring = capRing(start), base = ringBase(ring);
        if (section)
        {
            for (const auto& triangle : section->capTriangles)
            {
                Corner corners[3];
                for (int i = 0; i < 3; ++i)
                {
                    corners[i] = {base + triangle[i], ring, triangle[i], Part::capRim};
                }
                if (start)
                {
                    emit(corners[0], corners[2], corners[1]);
                }
                else
                {
                    emit(corners[0], corners[1], corners[2]);
                }
            }
            return;
        }
        const Corner centre = {capCentre(start), ring, 0, Part::capCentre};
        for (std::uint64_t j = 0; j < sides; ++j)
        {
            const Corner rim = ringCorner(base, ring, j, Part::capRim);
            const Corner next = ringCorner(base, ring, (j + 1) % sides, Part::capRim);
            if (start)
            {
                emit(centre, next, rim);
            }
            else
            {
                emit(centre, rim, next);
            }
        }
    }

    // Every triangle in file order.
    template <typename Emit> void allTriangles(Emit emit) const
    {
        if (caps)
        {
            capTriangles(true, emit);
        }
        for (std::uint64_t ring = 1; ring < rings; ++ring)
        {
            segmentTriangles(ring, emit);
        }
        if (caps)
        {
            capTriangles(false, emit);
        }
    }
};
