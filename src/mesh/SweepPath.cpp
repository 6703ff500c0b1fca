// Reading a path file in large blocks with std::from_chars.
#include "mesh/SweepPath.h"

#include "mesh/Errors.h"
#include "mesh/PlatformFiles.h"
#include "mesh/TextFields.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

// Turns the bytes of a path file into points. readPaths cuts blocks into lines, joins the pieces
// of a line that spans two, and either parses each line at once or holds its text for
// parsePathLines. Both routes end in parseLine and addPoint, so a point meets the same checks
// whenever it is parsed. A separator line hands the current path on and resets the state that
// readPaths' lambdas share.
constexpr std::size_t readBlock = 1 << 20;

// The numbers of a line that holds some, into `values`; throws, naming where(), unless there
// are 3 or 4.
template <typename Where>
int readNumbers(const char* first, const char* last, double (&values)[4], const Where& where)
{
    int count = 0;
    while (first != last)
    {
        // A fifth field takes the null branch, so it fails like a malformed one and nothing is
        // written past values[3].
        const char* end = count < 4 ? readNumber(first, last, values[count]) : nullptr;
        if (!end)
        {
            throw InputError(where() + ": expected 3 or 4 numbers");
        }
        ++count;
        // Trailing separators, the '\r' of a CRLF line among them, are used up here, so they do
        // not count as another field.
        first = skipSeparators(end, last);
    }
    if (count < 3)
    {
        throw InputError(where() + ": expected 3 or 4 numbers");
    }
    return count;
}

// One line of the file, added to the path unless it is blank, a comment or a repeat.
void parseLine(const char* first, const char* last, std::uint64_t line, SweepPath& path,
               float defaultRadius, Warnings& warnings)
{
    first = skipSeparators(first, last);
    if (first == last || *first == '#')
    {
        return;
    }
    // With three numbers values[3] stays unset; count tells addPoint not to read it.
    double values[4];
    const int count =
        readNumbers(first, last, values, [&] { return path.name + ":" + std::to_string(line); });
    addPoint(path, values, count, defaultRadius, line, warnings);
}

// Up to a block of the file; 0 at its end. Throws IoError when reading fails.
std::size_t readSome(int fd, std::vector<char>& block, const std::string& name)
{
    const std::ptrdiff_t got = platformFiles::readSome(fd, block.data(), block.size());
    if (got < 0)
    {
        // Saved first, since building the message may allocate and change errno.
        const int error = errno;
        throw IoError("cannot read " + name + ": " + std::strerror(error));
    }
    return static_cast<std::size_t>(got);
}

} // namespace

void addPoint(SweepPath& path, const double (&values)[4], int count, float defaultRadius,
              std::uint64_t line, Warnings& warnings)
{
    // Made only for a message: most points need none.
    const auto where = [&] { return path.name + ":" + std::to_string(line); };
    // Runs before the radius is narrowed, because converting a double beyond float's range is
    // undefined.
    for (int i = 0; i < count; ++i)
    {
        // Beyond a float's range is as unusable as infinity; NaN fails the comparison as well.
        if (!(std::fabs(values[i]) <= std::numeric_limits<float>::max()))
        {
            throw InputError(where() + ": a number that is not finite");
        }
    }
    // Tested after narrowing: a radius of 1e-50 is positive as a double but becomes 0 as a float,
    // and is refused. The default radius goes through the same test, so a zero or NaN default
    // fails at the first line that gives no radius.
    const float radius = count == 4 ? static_cast<float>(values[3]) : defaultRadius;
    if (!(radius > 0))
    {
        throw InputError(where() + ": the radius must be positive");
    }
    const Vector3d point(values[0], values[1], values[2]);
    // The earlier point keeps its radius: "1 2 3 5" followed by "1 2 3 9" leaves one point of
    // radius 5.
    if (path.size() > 0 && path.points.back() == point)
    {
        warnings.warn("points that repeat the one before, dropped", where(),
                      "the point repeats the one before; dropped");
        return;
    }
    path.add(point, radius, line);
}

PathBounds boundsOf(const PathPoints& points)
{
    // Seeded from the first point, not from zero, so that x values of 5 and 7 give 5 to 7 and the
    // origin is not drawn in.
    PathBounds bounds{points.front(), points.front()};
    for (const Vector3d& p : points)
    {
        bounds.low = {std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y),
                      std::min(bounds.low.z, p.z)};
        bounds.high = {std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y),
                       std::max(bounds.high.z, p.z)};
    }
    return bounds;
}

std::string SweepPath::where(std::size_t index) const
{
    return lines[index] == 0 ? name : name + ":" + std::to_string(lines[index]);
}

namespace
{

constexpr const char* cutShortNote = " (the file ends inside this line: cut short?)";

} // namespace

SweepPath parsePathLines(const PathLines& lines, float defaultRadius, Warnings& warnings)
{
    SweepPath path;
    path.name = lines.name;
    path.part = lines.part;
    std::uint64_t line = lines.firstLine;
    const char* first = lines.text.data();
    const char* const last = first + lines.text.size();
    while (first != last)
    {
        // Finds a newline each time, as readPaths ends every held line with one, even the file's
        // last.
        const char* const newline =
            static_cast<const char*>(std::memchr(first, '\n', last - first));
        try
        {
            parseLine(first, newline, line, path, defaultRadius, warnings);
        }
        catch (const InputError& e)
        {
            if (lines.cutShort && newline + 1 == last)
            {
                throw InputError(std::string(e.what()) + cutShortNote);
            }
            throw;
        }
        // Blank and comment lines are held too, so counting here matches the file: with firstLine
        // 5, the third held line is 7.
        ++line;
        first = newline + 1;
    }
    return path;
}

void readPaths(int fd, const std::string& name, float defaultRadius, Warnings& warnings,
               const std::function<void(SweepPath&)>& each,
               const std::function<void(PathLines&)>& eachUnread, bool firstAsRead)
{
    SweepPath path;
    path.name = name;
    PathLines unread;    // the path's lines while it is held unparsed
    bool asRead = false; // to `each`, its warnings as they come
    bool holding = false;
    bool handedOn = false;
    // While lines are held path is empty, so the count of point lines stands in for its size.
    const auto points = [&] { return holding ? unread.pointLines : path.size(); };
    const auto startPath = [&](std::size_t part, std::uint64_t firstLine, bool asItComes)
    {
        path = SweepPath();
        path.name = name;
        path.part = part;
        unread = PathLines();
        unread.name = name;
        unread.part = part;
        unread.firstLine = firstLine;
        asRead = asItComes;
        holding = !asRead;
    };
    startPath(0, 1, !eachUnread || firstAsRead);
    // Where a path goes to eachUnread, the warnings of reading it go with it.
    const auto sink = [&]() -> Warnings& { return asRead ? warnings : unread.warnings; };
    // A held path goes on as text; one that outgrew the limit goes on in `parsed`, its text
    // already released.
    const auto handOn = [&]
    {
        if (asRead)
        {
            each(path);
            return;
        }
        if (!holding)
        {
            unread.parsed = std::move(path);
        }
        eachUnread(unread);
    };
    const auto endPath = [&]
    {
        if (points() > 0)
        {
            handOn();
            handedOn = true;
        }
    };
    std::size_t part = 0;
    const auto checkLength = [&](std::size_t bytes, std::uint64_t line)
    {
        if (bytes > maxLineBytes)
        {
            throw InputError(name + ":" + std::to_string(line) + ": line longer than " +
                             std::to_string(maxLineBytes) + " bytes");
        }
    };
    const auto parse = [&](const char* first, const char* last, std::uint64_t line)
    {
        checkLength(static_cast<std::size_t>(last - first), line);
        const char* text = skipSeparators(first, last);
        if (text != last && *text == pathSeparator)
        {
            // Counted before endPath, since the callback may move the path's points away. A path
            // without points uses up no number: two separators in a row advance part once at most.
            part += points() > 0 ? 1 : 0;
            endPath();
            startPath(part, line + 1, !eachUnread);
            return;
        }
        // The strict comparison leaves room for the added newline, so the text never exceeds
        // unreadBytesMost.
        if (holding && unread.text.size() + (last - first) < unreadBytesMost)
        {
            unread.text.append(first, last).push_back('\n');
            unread.pointLines += text != last && *text != '#' ? 1 : 0;
            return;
        }
        if (holding)
        {
            // Too long to hold: parsed from here on as it is read.
            path = parsePathLines(unread, defaultRadius, unread.warnings);
            holding = false;
            // Swapping with an empty string gives the memory back, where clear() would usually
            // keep the capacity.
            std::string().swap(unread.text);
        }
        parseLine(text, last, line, path, defaultRadius, sink());
    };
    std::string pending; // a line split across blocks
    std::vector<char> block(readBlock);
    std::uint64_t line = 0;
    while (const std::size_t got = readSome(fd, block, name))
    {
        const char* first = block.data();
        const char* const last = first + got;
        while (const char* newline =
                   static_cast<const char*>(std::memchr(first, '\n', last - first)))
        {
            ++line;
            if (pending.empty())
            {
                parse(first, newline, line);
            }
            else
            {
                pending.append(first, newline);
                parse(pending.data(), pending.data() + pending.size(), line);
                pending.clear();
            }
            first = newline + 1;
        }
        // Keeps the unfinished tail: "4 5" at a block's end and " 6" at the next one's start are
        // parsed as "4 5 6". Checking the length after each block stops a file without newlines
        // from growing this without bound.
        pending.append(first, last);
        checkLength(pending.size(), line + 1);
    }
    if (!pending.empty())
    {
        // A file cut short while it was written ends inside its last line.
        try
        {
            parse(pending.data(), pending.data() + pending.size(), line + 1);
        }
        catch (const InputError& e)
        {
            throw InputError(std::string(e.what()) + cutShortNote);
        }
        // A held last line has not been parsed yet, so the flag lets parsePathLines add the note
        // if it fails later.
        unread.cutShort = holding;
    }
    if (points() > 0)
    {
        handOn();
    }
    else if (!handedOn)
    {
        // A file with no points still yields one empty path, which carries the name.
        each(path);
    }
}

SweepPath readPath(int fd, const std::string& name, float defaultRadius, Warnings& warnings)
{
    SweepPath only;
    bool found = false;
    readPaths(fd, name, defaultRadius, warnings,
              [&](SweepPath& path)
              {
                  if (found)
                  {
                      // Point 0 gives the line of the second path's first point, not that of the
                      // separator.
                      throw InputError(path.where(0) + ": a second path, where one is read");
                  }
                  only = std::move(path);
                  found = true;
              });
    return only;
}
