// Rows are numbered from 1 as lines are, so that the tool's "points:13" can be told apart from a
// point of no line; the messages give numpy's row.
#include "python/PointArrays.h"

#include <cmath>
#include <limits>
#include <optional>
#include <pybind11/numpy.h>
#include <regex>

namespace py = pybind11;

namespace
{

// Both names go into the pattern in withRows, so a path's name has to keep the form "points" or
// "points[3]" for its row numbers to be translated.
const char pathName[] = "points";
const char profileName[] = "profile";

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Converts through numpy, so nested lists and integer arrays pass too; the result is contiguous in
// C order, which takenAsTheyAre and the in-place view in pathOf rely on. A failed ensure clears
// Python's own error, so the TypeError here is the one the caller sees.
Doubles numbers(const py::handle& given, const char* argument, const char* expected)
{
    Doubles array = Doubles::ensure(given);
    if (!array)
    {
        throw py::type_error(std::string(argument) + ": expected " + expected + ", not " +
                             py::repr(py::type::of(given)).cast<std::string>());
    }
    return array;
}

// Formatted by Python as a tuple, so one dimension of five reads "(5,)" and a lone number "()".
std::string shapeOf(const py::array& array)
{
    py::list sizes;
    for (py::ssize_t axis = 0; axis < array.ndim(); ++axis)
    {
        sizes.append(array.shape(axis));
    }
    return py::str(py::tuple(sizes)).cast<std::string>();
}

// A sequence is one loop where it reads as a table of rows; a ragged one cannot.
bool isOneLoop(const py::handle& loops)
{
    if (!py::isinstance<py::list>(loops) && !py::isinstance<py::tuple>(loops))
    {
        return true;
    }
    try
    {
        // A list of [x, y] pairs has 2 dimensions and is one loop; a list of equally long (N, 2)
        // arrays has 3 and is several.
        return py::module_::import("numpy").attr("ndim")(loops).cast<int>() == 2;
    }
    catch (const py::error_already_set&)
    {
        return false;
    }
}

// pathOf casts the array's doubles to Vector3d, which holds only while the two layouts have the
// same size.
static_assert(sizeof(Vector3d) == 3 * sizeof(double), "a row of an (N, 3) array is a Vector3d");

// Whether addPoint would take every row as it is: finite in float's range, and none the same
// as the one before, which it would drop.
bool takenAsTheyAre(const Doubles& array)
{
    const double* values = array.data();
    const auto count = static_cast<std::size_t>(3 * array.shape(0));
    for (std::size_t i = 0; i < count; ++i)
    {
        // Negated so that NaN, which fails every comparison, is refused along with infinities and
        // values beyond float.
        if (!(std::fabs(values[i]) <= std::numeric_limits<float>::max()))
        {
            return false;
        }
    }
    // Starts at the second row, whose x at index 3 is compared with index 0; with no rows or one,
    // the loop has nothing to compare.
    for (std::size_t i = 3; i < count; i += 3)
    {
        if (values[i] == values[i - 3] && values[i + 1] == values[i - 2] &&
            values[i + 2] == values[i - 1])
        {
            return false;
        }
    }
    return true;
}

} // namespace

SweepPath pathOf(const py::handle& points, const py::handle& radii, float defaultRadius,
                 Warnings& warnings, py::object& keptAlive, const std::string& name)
{
    const char* const expected = "an (N, 3) or (N, 4) array of numbers";
    const Doubles array = numbers(points, name.c_str(), expected);
    if (array.ndim() != 2 || (array.shape(1) != 3 && array.shape(1) != 4))
    {
        throw py::value_error(name + ": expected " + expected + ", not shape " + shapeOf(array));
    }
    const py::ssize_t rows = array.shape(0);
    const int columns = static_cast<int>(array.shape(1));
    std::optional<Doubles> radiusArray;
    if (!radii.is_none())
    {
        radiusArray = numbers(radii, "radius", "a number or an array of N numbers");
        // The dimension count is tested first, since shape(0) needs at least one; for five points,
        // radii of shape (5, 1) are refused.
        if (radiusArray->ndim() != 1 || radiusArray->shape(0) != rows)
        {
            throw py::value_error("radius: expected a number or " + std::to_string(rows) +
                                  " radii, one a point, not shape " + shapeOf(*radiusArray));
        }
        if (columns == 4)
        {
            throw py::value_error("radius: the points' fourth column gives their radii already");
        }
    }
    SweepPath path;
    path.name = name;
    // Radii given per point, in either form, need the row-by-row route below.
    if (columns == 3 && !radiusArray && takenAsTheyAre(array))
    {
        path.points.view(reinterpret_cast<const Vector3d*>(array.data()),
                         static_cast<std::size_t>(rows));
        // One radius for every point, and line numbers counting 1, 2, 3, so neither needs an array
        // of its own.
        path.radii.rule(defaultRadius, 0, static_cast<std::size_t>(rows));
        path.lines.rule(1, 1, static_cast<std::size_t>(rows));
        // The path only views the doubles, which may lie in a temporary converted copy; without
        // this reference they would be freed on return.
        keptAlive = array;
        return path;
    }
    path.points.own().reserve(static_cast<std::size_t>(rows));
    path.radii.own().reserve(static_cast<std::size_t>(rows));
    path.lines.own().reserve(static_cast<std::size_t>(rows));
    const auto table = array.unchecked<2>();
    for (py::ssize_t row = 0; row < rows; ++row)
    {
        // The last 0 only fills the place: with a count of 3, addPoint is told that no radius was
        // given.
        double values[4] = {table(row, 0), table(row, 1), table(row, 2), 0};
        int count = columns;
        if (columns == 4)
        {
            values[3] = table(row, 3);
        }
        else if (radiusArray)
        {
            values[3] = radiusArray->at(row);
            count = 4;
            // The first test also catches NaN, the second infinity.
            if (!(values[3] > 0) || !std::isfinite(values[3]))
            {
                throw py::value_error("radius: row " + std::to_string(row) +
                                      ": a positive number, not " +
                                      py::repr(py::float_(values[3])).cast<std::string>());
            }
        }
        addPoint(path, values, count, defaultRadius, static_cast<std::uint64_t>(row) + 1, warnings);
    }
    return path;
}

Profile profileOf(const py::handle& loops)
{
    const char* const expected = "an (N, 2) array of numbers, or a sequence of them";
    std::vector<py::handle> arrays;
    if (!isOneLoop(loops))
    {
        for (const py::handle& loop : loops)
        {
            // Borrowed handles: the caller's list or tuple keeps the arrays alive.
            arrays.push_back(loop);
        }
    }
    else
    {
        arrays.push_back(loops);
    }
    std::vector<ProfileLoop> read;
    // Runs on through all loops: after an outline of 4 points, a hole's first point is numbered 5
    // and reported as row 4.
    std::uint64_t row = 0;
    for (const py::handle& given : arrays)
    {
        const Doubles array = numbers(given, profileName, expected);
        if (array.ndim() != 2 || array.shape(1) != 2)
        {
            throw py::value_error(std::string(profileName) + ": expected " + expected +
                                  ", not shape " + shapeOf(array));
        }
        const auto table = array.unchecked<2>();
        ProfileLoop& loop = read.emplace_back();
        for (py::ssize_t i = 0; i < array.shape(0); ++i)
        {
            ++row;
            for (const double value : {table(i, 0), table(i, 1)})
            {
                // Tested as a double, before the cast to float, so 1e39 is refused here too.
                if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
                {
                    throw py::value_error(std::string(profileName) + ": row " +
                                          std::to_string(row - 1) +
                                          ": a number that is not finite");
                }
            }
            loop.push_back({static_cast<float>(table(i, 0)), static_cast<float>(table(i, 1)), row});
        }
    }
    return makeProfile(std::move(read), profileName);
}

std::string withRows(const std::string& message)
{
    // Anchored at the start, so only a leading location is rewritten; built once, on first use.
    static const std::regex line(std::string("^(") + pathName + R"((?:\[[0-9]+\])?|)" +
                                 profileName + "):([0-9]+)");
    std::smatch found;
    if (!std::regex_search(message, found, line))
    {
        return message;
    }
    // "points[3]:13: text" becomes "points[3]: row 12: text". The subtraction is unsigned and
    // relies on numbers starting at 1.
    return found[1].str() + ": row " + std::to_string(std::stoull(found[2]) - 1) +
           found.suffix().str();
}
