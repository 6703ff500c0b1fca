// A path as read from a file: its points, each point's radius and the line it came from.
#pragma once

#include "math/Vectors.h"
#include "mesh/Vector3d.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A path's points: its own, or read in place from memory that its caller keeps alive and
// unchanged for as long as the path (a numpy array), so that a long path costs no copy.
class PathPoints
{
public:
    const Vector3d* begin() const { return viewed ? viewed : owned.data(); }
    const Vector3d* end() const { return begin() + size(); }
    std::size_t size() const { return viewed ? viewedCount : owned.size(); }
    const Vector3d& operator[](std::size_t i) const { return begin()[i]; }
    const Vector3d& front() const { return *begin(); }
    const Vector3d& back() const { return end()[-1]; }

    // Reads `count` points at `points` from here on.
    void view(const Vector3d* points, std::size_t count)
    {
        owned.clear();
        viewed = points;
        viewedCount = count;
    }
    // Its own points, copied from those it viewed: the only way to change them.
    std::vector<Vector3d>& own()
    {
        if (viewed)
        {
            owned.assign(viewed, viewed + viewedCount);
            viewed = nullptr;
        }
        return owned;
    }

private:
    std::vector<Vector3d> owned;
    const Vector3d* viewed = nullptr;
    std::size_t viewedCount = 0;
};

// A column of a path's values, one a point: its own, or until it is changed a rule for every
// point (the same radius at each, or lines counted from 1), so that a path read in place from an
// array needs no column of its own either.
template <typename T> class PathValues
{
public:
    T operator[](std::size_t i) const
    {
        return ruled ? first + step * static_cast<T>(i) : owned[i];
    }
    std::size_t size() const { return ruled ? ruledCount : owned.size(); }
    T back() const { return (*this)[size() - 1]; }
    T largest() const
    {
        T most = (*this)[0];
        for (std::size_t i = 1; i < size(); ++i)
        {
            most = std::max(most, (*this)[i]);
        }
        return most;
    }
    std::vector<T> values() const
    {
        std::vector<T> all;
        for (std::size_t i = 0; i < size(); ++i)
        {
            all.push_back((*this)[i]);
        }
        return all;
    }

    // Point i's value is first + step * i from here on.
    void rule(T firstValue, T stepValue, std::size_t count)
    {
        owned.clear();
        ruled = true;
        first = firstValue;
        step = stepValue;
        ruledCount = count;
    }
    // Every value times `factor`, as each would be multiplied on its own.
    void scale(T factor)
    {
        if (ruled && step == 0)
        {
            first *= factor;
            return;
        }
        for (T& value : own())
        {
            value *= factor;
        }
    }
    // Its own values, those of the rule written out: the only way to change one.
    std::vector<T>& own()
    {
        if (ruled)
        {
            owned = values();
            ruled = false;
        }
        return owned;
    }

private:
    std::vector<T> owned;
    bool ruled = false;
    T first = 0, step = 0;
    std::size_t ruledCount = 0;
};

struct SweepPath
{
    std::string name;     // as messages name it
    std::size_t part = 0; // among the paths of its file, from 0
    PathPoints points;    // as read, in double
    PathValues<float> radii;
    PathValues<std::uint64_t> lines; // 0 where a point comes from no file

    std::size_t size() const { return points.size(); }
    void add(const Vector3d& point, float radius, std::uint64_t line)
    {
        points.own().push_back(point);
        radii.own().push_back(radius);
        lines.own().push_back(line);
    }
    void add(const Vector3& point, float radius, std::uint64_t line)
    {
        add(widened(point), radius, line);
    }
    // "name:line", or the name alone for a point of no line.
    std::string where(std::size_t index) const;
    // The path as a message names it whole: its file, and for a file's later paths the line
    // where it starts.
    std::string whole() const { return part == 0 || size() == 0 ? name : where(0); }
};

// The corners of the box round a path's points, of which there is at least one.
struct PathBounds
{
    Vector3d low, high;
};
PathBounds boundsOf(const PathPoints& points);

// A path of a file as read for a run of several: its lines, not yet parsed, so that they can be
// parsed where it is swept, on a thread of its own; or, where they are too many to hold, the
// path parsed as it was read. Either way with the warnings of reading it, held back, so that
// every path's come in turn.
struct PathLines
{
    std::string name;
    std::size_t part = 0;
    std::uint64_t firstLine = 1; // in the file
    std::string text;            // its lines, each ending in '\n'
    std::size_t pointLines = 0;  // neither blank nor a comment
    bool cutShort = false;       // the file ends inside its last line
    std::optional<SweepPath> parsed;
    Warnings warnings;
};

// Reads one point a line from the file descriptor: "x y z" or "x y z radius", separated by
// spaces, tabs or commas; blank lines and lines starting with '#' are skipped, and a line
// starting with '>' ends one path and starts the next. A point equal to the one before is
// dropped with a warning. Each path goes to `each` as soon as it ends; a path of no points is
// skipped, unless the file has no other. Throws InputError on a line that gives no point or is
// longer than maxLineBytes, and IoError when reading fails.
// With `eachUnread`, every path goes to it, as its lines while they are few (unreadBytesMost)
// and parsed as it is read where more, so that memory holds no long path's text; but with
// `firstAsRead` the first, as a run's first path (whose warnings come as they are read), and
// an empty file's one path go to `each`.
void readPaths(int fd, const std::string& name, float defaultRadius, Warnings& warnings,
               const std::function<void(SweepPath&)>& each,
               const std::function<void(PathLines&)>& eachUnread = nullptr,
               bool firstAsRead = false);
constexpr std::size_t unreadBytesMost = std::size_t(1) << 20;

// The path of lines that readPaths handed on unparsed, as it would have parsed them.
SweepPath parsePathLines(const PathLines& lines, float defaultRadius, Warnings& warnings);

// The one path of a file: readPaths, with InputError naming the second path's line if any.
SweepPath readPath(int fd, const std::string& name, float defaultRadius, Warnings& warnings);

// Starts a line that ends one path of a file and starts the next.
constexpr char pathSeparator = '>';

// One point of a path, from a line of a file or any other source: x, y, z and, when `count` is
// 4, its radius. A point equal to the one before is dropped with a warning. Throws InputError
// naming path.name and `line` for a number beyond a float's range (or NaN) and for a radius
// that is not positive.
void addPoint(SweepPath& path, const double (&values)[4], int count, float defaultRadius,
              std::uint64_t line, Warnings& warnings);

// No path needs a line anywhere near this long; a file with no newline at all would otherwise
// be held in memory whole.
constexpr std::size_t maxLineBytes = std::size_t(1) << 20;
