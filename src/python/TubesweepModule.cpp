// The Python module tubesweep._tubesweep: the mesh tool's sweep on numpy arrays, into arrays
// that own the sweep's own buffers or into any of the tool's formats.
#include "mesh/Errors.h"
#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"
#include "mesh/ParallelTasks.h"
#include "mesh/PathsInOneFile.h"
#include "mesh/ProfileFile.h"
#include "mesh/RunSweeping.h"
#include "mesh/TubeMesh.h"
#include "mesh/TubesInArrays.h"
#include "mesh/Warnings.h"
#include "python/KeywordOptions.h"
#include "python/PointArrays.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <sstream>

namespace py = pybind11;

namespace
{

// No call writes a file or shows the help; a mesh in memory has no text or quantised form; one
// array is one path, not a file of several nor an SWC tree.
const std::set<std::string> refusedByTube = {"--help",     "--output", "--demo",      "--ascii",
                                             "--quantize", "--swc",    "--min-radius"};
const std::set<std::string> refusedByWrite = {"--help", "--output", "--demo", "--swc",
                                              "--min-radius"};

py::object warningCategory;

// The tool's warnings, "where: warning: text" a line, as Python warnings.
void warnInPython(const std::string& lines)
{
    std::istringstream text(lines);
    std::string line;
    const std::string marker = ": warning: ";
    while (std::getline(text, line))
    {
        const auto at = line.find(marker);
        const std::string where = at == std::string::npos ? "" : line.substr(0, at);
        const std::string message =
            where.empty() || where == "tubesweep-mesh"
                ? line.substr(at == std::string::npos ? 0 : at + marker.size())
                : withRows(where) + ": " + line.substr(at + marker.size());
        if (PyErr_WarnEx(warningCategory.ptr(), message.c_str(), 1) != 0)
        {
            throw py::error_already_set();
        }
    }
}

// Runs `call` with the tool's warnings sink, whose warnings reach Python whether it succeeds or
// not; a failure's own exception wins over a warning that was made an error.
template <typename Call> auto withWarnings(Call call)
{
    std::ostringstream text;
    Warnings warnings(text);
    try
    {
        auto result = call(warnings);
        warnings.summarize();
        warnInPython(text.str());
        return result;
    }
    catch (const py::error_already_set&)
    {
        throw;
    }
    catch (...)
    {
        warnings.summarize();
        try
        {
            warnInPython(text.str());
        }
        catch (const py::error_already_set&)
        {
        }
        throw;
    }
}

// The keyword `profile` taken out of the keywords: a file's name, or arrays of points.
std::optional<Profile> takeProfile(py::dict& keywords)
{
    if (!keywords.contains("profile") || keywords["profile"].is_none())
    {
        return std::nullopt;
    }
    const py::object given = keywords.attr("pop")("profile");
    if (keywords.contains("sides") && !keywords["sides"].is_none())
    {
        throw py::value_error("sides and profile both give the cross-section: give one");
    }
    if (py::isinstance<py::str>(given) || py::hasattr(given, "__fspath__"))
    {
        return readProfileFile(py::str(py::module_::import("os").attr("fspath")(given)));
    }
    return profileOf(given);
}

// The keywords with `radius` among them where it is a number, the option --radius; where it is an
// array, a radius a point, it is left in `radius`, and None there otherwise.
py::dict withRadius(const py::kwargs& keywords, py::object& radius)
{
    py::dict all = keywords.attr("copy")();
    if (!radius.is_none() && py::module_::import("numpy").attr("ndim")(radius).cast<int>() == 0)
    {
        all["radius"] = radius;
        radius = py::none();
    }
    return all;
}

// The run's sweeping, as the tool's: the polygon of sides=, or the profile.
Sweeping sweepingOf(const Options& options, const std::optional<Profile>& profile)
{
    return sweepingFor(options, options.radius.value_or(defaultRadius),
                       profile ? &*profile : nullptr);
}

// The paths of a call made ready for the sweep, each path's radii first taken to a profile's
// extent; with the arrays their points may be read from in place.
struct PreparedPaths
{
    std::vector<SweepPath> paths;
    std::vector<py::object> arrays;
};

// Those of `points`: one array, or with `several` each of a sequence's, named by its place.
// Read in order while Python is held, up to the first that cannot be read; then made ready on
// the call's threads, each path's warnings held and given in turn, so that the warnings and the
// error are those the paths would give one after another.
PreparedPaths prepared(const py::handle& points, const py::handle& radius, bool several,
                       const Sweeping& sweeping, const Options& options,
                       const std::optional<Profile>& profile, Warnings& warnings)
{
    PreparedPaths prepared;
    std::vector<Warnings> held; // a path's, and the unreadable one's
    std::exception_ptr unreadable;
    const auto read = [&](const py::handle& given, const py::handle& radii, const std::string& name)
    {
        py::object& array = prepared.arrays.emplace_back();
        Warnings& own = held.emplace_back();
        prepared.paths.push_back(
            pathOf(given, radii, options.radius.value_or(defaultRadius), own, array, name));
    };
    try
    {
        if (!several)
        {
            read(points, radius, "points");
        }
        else
        {
            for (const py::handle& item : py::reinterpret_borrow<py::sequence>(points))
            {
                read(item, py::none(), "points[" + std::to_string(prepared.paths.size()) + "]");
            }
        }
    }
    catch (...)
    {
        unreadable = std::current_exception();
    }
    std::vector<std::exception_ptr> failed(prepared.paths.size());
    {
        const py::gil_scoped_release unlocked;
        runTasks(prepared.paths.size(), options.jobs,
                 [&](std::size_t i)
                 {
                     try
                     {
                         // One path alone is looked at on every thread.
                         prepareForSweeping(prepared.paths[i], sweeping,
                                            profile ? &*profile : nullptr, held[i],
                                            prepared.paths.size() == 1 ? options.jobs : 1);
                     }
                     catch (...)
                     {
                         failed[i] = std::current_exception();
                     }
                 });
    }
    for (std::size_t i = 0; i < held.size(); ++i)
    {
        held[i].giveTo(warnings);
        if (i < failed.size() && failed[i])
        {
            std::rethrow_exception(failed[i]);
        }
    }
    if (unreadable)
    {
        std::rethrow_exception(unreadable);
    }
    return prepared;
}

// A list or tuple of 2-D arrays, each a path of its own; a list of points is one path.
bool severalPaths(const py::handle& points)
{
    if (!py::isinstance<py::list>(points) && !py::isinstance<py::tuple>(points))
    {
        return false;
    }
    const py::object ndim = py::module_::import("numpy").attr("ndim");
    const py::sequence items = py::reinterpret_borrow<py::sequence>(points);
    // An array's own dimensions, without a call into Python for each of thousands of paths.
    const auto twoDimensional = [&](const py::handle& item)
    {
        return py::isinstance<py::array>(item) ? py::reinterpret_borrow<py::array>(item).ndim() == 2
                                               : ndim(item).cast<int>() == 2;
    };
    return items.size() > 0 && std::all_of(items.begin(), items.end(), twoDimensional);
}

// Only an array of numbers can give each point its radius: several paths give theirs in a column.
void checkRadiusFor(bool several, const py::object& radius)
{
    if (several && !radius.is_none())
    {
        throw py::value_error("radius: one number for several paths; give each path's radii as "
                              "its fourth column");
    }
}

// The tube's own buffer, handed to numpy as it is: the capsule owns it, the array views it.
template <typename T>
py::array ownedArray(std::unique_ptr<LargeBuffer> buffer, std::vector<py::ssize_t> shape)
{
    T* const data = buffer->as<T>();
    const py::capsule owner(buffer.release(),
                            [](void* owned) { delete static_cast<LargeBuffer*>(owned); });
    return py::array_t<T>(shape, data, owner);
}

py::object tube(const py::handle& points, py::object radius, const py::kwargs& keywords)
{
    py::dict all = withRadius(keywords, radius);
    const std::optional<Profile> profile = takeProfile(all);
    const Options options = keywordOptions(all, "tube", refusedByTube);
    const bool several = severalPaths(points);
    checkRadiusFor(several, radius);
    TubeArrays arrays = withWarnings(
        [&](Warnings& warnings)
        {
            const Sweeping sweeping = sweepingOf(options, profile);
            if (several)
            {
                checkRulesForSeveralPaths(sweeping.rules);
            }
            const PreparedPaths given =
                prepared(points, radius, several, sweeping, options, profile, warnings);
            const py::gil_scoped_release unlocked;
            return sweepIntoArrays(given.paths, sweeping, options.jobs, warnings);
        });
    const auto vertices = static_cast<py::ssize_t>(arrays.vertices);
    const auto triangles = static_cast<py::ssize_t>(arrays.triangles);
    py::list result;
    result.append(ownedArray<float>(std::move(arrays.positions), {vertices, 3}));
    result.append(ownedArray<float>(std::move(arrays.normals), {vertices, 3}));
    result.append(ownedArray<std::uint32_t>(std::move(arrays.faces), {triangles, 3}));
    if (options.tube.style.uv)
    {
        result.append(ownedArray<float>(std::move(arrays.texcoords), {triangles, 3, 2}));
    }
    if (several)
    {
        const auto bodies = static_cast<py::ssize_t>(arrays.bodyStarts.size());
        py::array_t<std::int64_t> starts({bodies, py::ssize_t(2)});
        auto table = starts.mutable_unchecked<2>();
        for (py::ssize_t i = 0; i < bodies; ++i)
        {
            table(i, 0) = static_cast<std::int64_t>(arrays.bodyStarts[std::size_t(i)][0]);
            table(i, 1) = static_cast<std::int64_t>(arrays.bodyStarts[std::size_t(i)][1]);
        }
        result.append(starts);
    }
    return py::tuple(result);
}

// One file at a time: the temporary files a stop removes are a few slots for the process.
std::mutex writing;

void writeFile(const py::handle& out, const py::handle& points, py::object radius,
               const py::kwargs& keywords)
{
    py::dict all = withRadius(keywords, radius);
    const std::optional<Profile> profile = takeProfile(all);
    Options options = keywordOptions(all, "write", refusedByWrite);
    options.out = py::str(py::module_::import("os").attr("fspath")(out));
    checkOutput(options);
    const bool several = severalPaths(points);
    checkRadiusFor(several, radius);
    withWarnings(
        [&](Warnings& warnings)
        {
            const Sweeping sweeping = sweepingOf(options, profile);
            PreparedPaths given =
                prepared(points, radius, several, sweeping, options, profile, warnings);
            // The names a file gives its bodies: the path file's, "points", and the place.
            for (std::size_t part = 0; several && part < given.paths.size(); ++part)
            {
                given.paths[part].name = "points";
                given.paths[part].part = part;
            }
            const py::gil_scoped_release unlocked;
            const std::lock_guard<std::mutex> alone(writing);
            OutputFile file(options.out);
            PathsInOneFile all(file, sweeping, options.jobs, warnings);
            for (SweepPath& path : given.paths)
            {
                all.add(std::move(path));
            }
            all.finish();
            file.commit();
            return true;
        });
}

py::list formats()
{
    py::list extensions;
    for (const MeshFormat& format : meshFormats())
    {
        extensions.append(format.extension);
    }
    return extensions;
}

} // namespace

PYBIND11_MODULE(_tubesweep, module)
{
    module.doc() = "Closed tube meshes swept along paths, on numpy arrays.";
    warningCategory = py::reinterpret_borrow<py::object>(
        PyErr_NewException("tubesweep.TubeWarning", PyExc_UserWarning, nullptr));
    module.attr("TubeWarning") = warningCategory;

    py::register_exception_translator(
        [](std::exception_ptr thrown)
        {
            try
            {
                std::rethrow_exception(thrown);
            }
            catch (const UsageError& e)
            {
                PyErr_SetString(PyExc_ValueError, e.what());
            }
            catch (const InputError& e)
            {
                PyErr_SetString(PyExc_ValueError, withRows(e.what()).c_str());
            }
            catch (const FormatLimitError& e)
            {
                PyErr_SetString(PyExc_ValueError, e.what());
            }
            catch (const IoError& e)
            {
                PyErr_SetString(PyExc_OSError, e.what());
            }
        });

    module.def("tube", &tube, py::arg("points"), py::kw_only(), py::arg("radius") = py::none(),
               "The tube round `points` as (positions, normals, faces[, texcoords]); for a list "
               "of arrays, a body each, and then each body's first vertex and face.");
    module.def("write", &writeFile, py::arg("path"), py::arg("points"), py::kw_only(),
               py::arg("radius") = py::none(),
               "Sweeps the tube round `points` into the file `path`, whose extension picks the "
               "format; the file is replaced only once complete.");
    module.def(
        "_keywords", [] { return keywordNames(refusedByTube); },
        "tube()'s keyword options from the tool's option table, with whether each takes a value.");
    module.def(
        "_write_keywords", [] { return keywordNames(refusedByWrite); },
        "write()'s keyword options, as _keywords() lists them.");
    module.def("formats", &formats, "The extensions write() takes, lower case, without the dot.");
    module.attr("DEFAULT_RADIUS") = defaultRadius;
    module.attr("DEFAULT_SIDES") = defaultSides;
}
