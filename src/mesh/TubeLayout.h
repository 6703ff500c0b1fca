// Where every vertex and triangle of a tube goes: counts for the file headers, and the
// triangles of each segment and cap by their corners, the same for every format.
#pragma once

#include <cstdint>

// One vertex a position, so the tube is one closed solid by index: the caps' rims are the end
// rings' own vertices and a closed loop's last ring is ring 0's. Vertices in order: the start
// cap's centre, the rings, the end cap's centre. Triangles in order: the start cap, the
// segments, the end cap. Every face winds counter-clockwise seen from outside.
struct TubeLayout
{
    std::uint64_t sides = 0;
    std::uint64_t rings = 0; // as the sweep makes them: a closed loop's last one is ring 0 again
    bool closed = false;
    bool caps = false;
    // A closed loop twisted by whole steps of its section: the last ring's point j is ring 0's
    // point (j + seamShift) % sides.
    std::uint64_t seamShift = 0;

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
        std::uint64_t ring;   // as the sweep makes them
        std::uint64_t around; // the ring's point, 0 to sides: sides is point 0 at the seam's end
        Part part = Part::side;
    };

    std::uint64_t storedRings() const { return closed ? rings - 1 : rings; }
    std::uint64_t capVertices() const { return caps ? 1 : 0; } // each cap's: its centre
    std::uint64_t vertexCount() const { return 2 * capVertices() + storedRings() * sides; }
    std::uint64_t triangleCount() const { return (rings - 1 + (caps ? 1 : 0)) * 2 * sides; }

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

    // The ring's point a corner is on: `around`, but point 0 at the seam's end, and on a closed
    // loop's last ring the point of ring 0 it lies on.
    std::uint64_t pointOf(std::uint64_t ring, std::uint64_t around) const
    {
        const std::uint64_t point = around < sides ? around : 0;
        return closed && isLastRing(ring) ? (point + seamShift) % sides : point;
    }

    // Point `around` (0 to sides) of a ring whose vertices start at `base`.
    Corner ringCorner(std::uint64_t base, std::uint64_t ring, std::uint64_t around,
                      Part part = Part::side) const
    {
        return {base + pointOf(ring, around), ring, around, part};
    }

    // The triangles between ring - 1 and ring, as emit(a, b, c).
    template <typename Emit> void segmentTriangles(std::uint64_t ring, Emit emit) const
    {
        const std::uint64_t from = ringBase(ring - 1), to = ringBase(ring);
        for (std::uint64_t j = 0; j < sides; ++j)
        {
            const Corner a = ringCorner(from, ring - 1, j), ak = ringCorner(from, ring - 1, j + 1);
            const Corner b = ringCorner(to, ring, j), bk = ringCorner(to, ring, j + 1);
            emit(a, ak, b);
            emit(ak, bk, b);
        }
    }

    // A fan round the cap's centre, facing back along the path at the start, forward at the end.
    template <typename Emit> void capTriangles(bool start, Emit emit) const
    {
        const std::uint64_t ring = capRing(start), base = ringBase(ring);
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
