// Where every vertex and triangle of a tube goes: counts for the file headers, and the
// triangles of each segment and cap by vertex index, the same for every format.
#pragma once

#include <cstdint>

// Vertices in order: the start cap (centre, then rim), the rings, the end cap. Triangles in
// order: the start cap, the segments, the end cap. Every face winds counter-clockwise seen from
// outside.
struct TubeLayout
{
    std::uint64_t sides = 0;
    std::uint64_t rings = 0; // as the sweep makes them: a closed loop's last one is ring 0 again
    bool closed = false;
    bool caps = false;
    bool seamVertices = false; // each ring's first vertex repeated at its end, and a closed
                               // loop's ring 0 repeated at the end: the seams of u and v

    std::uint64_t ringVertices() const { return seamVertices ? sides + 1 : sides; }
    std::uint64_t storedRings() const { return closed && !seamVertices ? rings - 1 : rings; }
    std::uint64_t capVertices() const { return caps ? sides + 1 : 0; }
    std::uint64_t vertexCount() const { return 2 * capVertices() + storedRings() * ringVertices(); }
    std::uint64_t triangleCount() const { return (rings - 1 + (caps ? 1 : 0)) * 2 * sides; }

    bool storesRing(std::uint64_t ring) const { return ring < storedRings(); }
    std::uint64_t ringBase(std::uint64_t ring) const
    {
        return capVertices() + (storesRing(ring) ? ring : 0) * ringVertices();
    }
    std::uint64_t capBase(bool start) const
    {
        return start ? 0 : capVertices() + storedRings() * ringVertices();
    }

    // The triangles between ring - 1 and ring, as emit(a, b, c).
    template <typename Emit> void segmentTriangles(std::uint64_t ring, Emit emit) const
    {
        const std::uint64_t a = ringBase(ring - 1);
        const std::uint64_t b = ringBase(ring);
        for (std::uint64_t j = 0; j < sides; ++j)
        {
            const std::uint64_t k = seamVertices || j + 1 < sides ? j + 1 : 0;
            emit(a + j, a + k, b + j);
            emit(a + k, b + k, b + j);
        }
    }

    // A fan round the cap's centre, facing back along the path at the start, forward at the end.
    template <typename Emit> void capTriangles(bool start, Emit emit) const
    {
        const std::uint64_t centre = capBase(start);
        for (std::uint64_t j = 0; j < sides; ++j)
        {
            const std::uint64_t rim = centre + 1 + j;
            const std::uint64_t next = centre + 1 + (j + 1 < sides ? j + 1 : 0);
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
