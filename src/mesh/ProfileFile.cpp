// Read whole: a profile is a few hundred lines, and every loop must be known before any is checked.
#include "mesh/ProfileFile.h"

#include "mesh/Errors.h"
#include "mesh/FileForReading.h"
#include "mesh/PlatformFiles.h"
#include "mesh/SweepPath.h"
#include "mesh/TextFields.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

// One line's point, into the last loop; a separator starts a new loop.
void parseLine(const char* first, const char* last, std::uint64_t line, const std::string& name,
               std::vector<ProfileLoop>& loops)
{
    const std::string where = name + ":" + std::to_string(line);
    // This comes before the test for #, so an overlong comment line is refused too.
    if (static_cast<std::size_t>(last - first) > maxLineBytes)
    {
        throw InputError(where + ": line longer than " + std::to_string(maxLineBytes) + " bytes");
    }
    first = skipSeparators(first, last);
    if (first == last || *first == '#')
    {
        return;
    }
    if (*first == '>')
    {
        // Separators in a row, or one before any point, leave empty loops behind, which
        // makeProfile drops.
        loops.emplace_back();
        return;
    }
    double values[2];
    int count = 0;
    while (first != last)
    {
        // The count is tested first so that a third field never writes past values: "1 2 3" stops
        // here with count at 2.
        const char* end = count < 2 ? readNumber(first, last, values[count]) : nullptr;
        if (!end)
        {
            throw InputError(where + ": expected 2 numbers, x and y");
        }
        ++count;
        first = skipSeparators(end, last);
    }
    if (count < 2)
    {
        throw InputError(where + ": expected 2 numbers, x and y");
    }
    for (const double value : values)
    {
        // Negated so that NaN, which fails every comparison, is refused too, as is 1e39, finite as
        // a double but beyond float's range.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        {
            throw InputError(where + ": a number that is not finite");
        }
    }
    loops.back().push_back({static_cast<float>(values[0]), static_cast<float>(values[1]), line});
}

} // namespace

Profile readProfileFile(const std::string& name)
{
    const std::string text = readFileNamed(name, [&](int fd) { return readWhole(fd, name); });
    // One loop is open from the start, since parseLine adds points to loops.back() and a file need
    // not begin with a separator.
    std::vector<ProfileLoop> loops(1);
    std::uint64_t line = 0;
    std::size_t from = 0;
    while (from < text.size())
    {
        std::size_t to = text.find('\n', from);
        // A last line without a newline ends at the text's end; from then passes the size and the
        // loop stops.
        to = to == std::string::npos ? text.size() : to;
        // Skipped lines count too, so messages give the file's own numbering, from 1.
        parseLine(text.data() + from, text.data() + to, ++line, name, loops);
        from = to + 1;
    }
    return makeProfile(std::move(loops), name);
}
