// tubesweep-mesh: sweeps paths from files, or the demo's spiral, into closed tube meshes.
#include "geometry/Shapes.h"
#include "mesh/Errors.h"
#include "mesh/FileForReading.h"
#include "mesh/MeshFormats.h"
#include "mesh/Options.h"
#include "mesh/OutputFile.h"
#include "mesh/PathsInOneFile.h"
#include "mesh/PlatformFiles.h"
#include "mesh/ProfileFile.h"
#include "mesh/RunSweeping.h"
#include "mesh/SwcTree.h"
#include "mesh/SweepPath.h"
#include "mesh/Warnings.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <new>
#include <optional>

namespace
{

// The demo's spiral, each point on the line it would have in a file.
SweepPath demoPath(float radius)
{
    SweepPath path;
    path.name = "--demo";
    std::uint64_t line = 0;
    for (const Vector3& point : demoSpiralPath())
    {
        path.add(point, radius, ++line);
    }
    return path;
}

// Every path of one PATHFILE, in order, to `eachUnread` as read (a path file's unparsed where
// it is short), with the warnings of reading it; the run's first (`firstOfRun`) to `each` as it
// always did, its warnings as they come.
void readPathFile(const std::string& file, const Options& options, float radius, Warnings& warnings,
                  const std::function<void(SweepPath&)>& each,
                  const std::function<void(PathLines&)>& eachUnread, bool firstOfRun)
{
    const auto read = [&](int fd, const std::string& name)
    {
        if (readsSwc(options, file))
        {
            // The tree's own warnings go with its first section, each section's with it.
            Warnings reading;
            bool asRead = firstOfRun;
            readSwc(readWhole(fd, name), name, options.minRadius, reading,
                    [&](SweepPath& path)
                    {
                        if (asRead)
                        {
                            reading.giveTo(warnings);
                            each(path);
                            asRead = false;
                            return;
                        }
                        PathLines lines;
                        lines.name = path.name;
                        lines.part = path.part;
                        lines.parsed = std::move(path);
                        reading.giveTo(lines.warnings);
                        eachUnread(lines);
                    });
        }
        else
        {
            readPaths(fd, name, radius, warnings, each, eachUnread, firstOfRun);
        }
    };
    if (file == "-")
    {
        read(platformFiles::standardInput, "<stdin>");
        return;
    }
    readFileNamed(file, [&](int fd) { read(fd, file); });
}

// The demo's own circle unless a radius or a number of sides is asked for.
void showHelp()
{
    std::cout << helpText() << std::flush;
    if (!std::cout)
    {
        const int error = errno;
        throw IoError(std::string("cannot write standard output: ") + std::strerror(error));
    }
}

void run(int argc, char** argv, Warnings& warnings)
{
    platformFiles::prepareStandardStreams();
    std::vector<std::string> arguments = platformFiles::arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
    {
        pointers.push_back(argument.data());
    }
    const Options options = parseOptions(static_cast<int>(pointers.size()), pointers.data());
    if (options.help)
    {
        showHelp();
        return;
    }
    const MeshStyle& style = options.tube.style;
    // A format with no text form to ask for is text already.
    if (style.ascii && !style.format->textForm)
    {
        warnings.warn("options that change nothing", "tubesweep-mesh",
                      std::string(style.format->name) + " is always text; --ascii changes nothing");
    }
    const float radius = options.radius.value_or(defaultRadius);

    // Made first, so a folder that cannot take the mesh fails before a long read.
    OutputFile out(options.out);
    const std::optional<Profile> profile =
        options.profileFile.empty() ? std::nullopt
                                    : std::optional(readProfileFile(options.profileFile));
    const Profile* const section = profile ? &*profile : nullptr;
    const Sweeping sweeping = sweepingFor(options, radius, section);
    // A short path's lines are read where it is swept: the paths of a file of many are read on
    // every core.
    PathsInOneFile paths(out, sweeping, options.jobs, warnings,
                         [&](PathLines& lines, Warnings& into)
                         {
                             lines.warnings.giveTo(into);
                             SweepPath path = lines.parsed ? std::move(*lines.parsed)
                                                           : parsePathLines(lines, radius, into);
                             prepareForSweeping(path, sweeping, section, into);
                             return path;
                         });
    // A path read here (the run's first, and one too long to hand on as its lines) is looked at
    // on every core; one handed on, on the core that parses it.
    const auto add = [&](SweepPath& path)
    {
        prepareForSweeping(path, sweeping, section, warnings, options.jobs);
        paths.add(std::move(path));
    };
    const auto addUnread = [&](PathLines& lines) { paths.add(std::move(lines)); };
    if (options.demo)
    {
        SweepPath path = demoPath(radius);
        add(path);
    }
    for (const std::string& file : options.pathFiles)
    {
        readPathFile(file, options, radius, warnings, add, addUnread,
                     !options.demo && &file == &options.pathFiles.front());
    }
    paths.finish();
    out.commit();
}

// The one line that says why the run failed, and its exit status. Nothing is allocated for an
// exception that is none of the tool's own, since memory may be what ran out.
int reportFailure(const std::exception_ptr& thrown)
{
    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const UsageError& e)
    {
        std::cerr << "tubesweep-mesh: " << e.what() << "\n"
                  << "Try 'tubesweep-mesh --help' for more information.\n";
        return 2;
    }
    catch (const InputError& e)
    {
        std::cerr << e.what() << "\n";
        return 2;
    }
    catch (const FormatLimitError& e)
    {
        std::cerr << "tubesweep-mesh: " << e.what() << "\n";
        return 2;
    }
    catch (const IoError& e)
    {
        std::cerr << "tubesweep-mesh: " << e.what() << "\n";
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        std::cerr << "tubesweep-mesh: out of memory\n";
        return 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "tubesweep-mesh: " << e.what() << "\n";
        return 1;
    }
    catch (...)
    {
        std::cerr << "tubesweep-mesh: an unknown failure\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Warnings warnings(std::cerr);
    try
    {
        run(argc, argv, warnings);
        warnings.summarize();
        return 0;
    }
    // Caught, not left to std::terminate, so the stack unwinds and the temporary file goes; the
    // count of warnings not shown comes before the reason.
    catch (...)
    {
        warnings.summarize();
        return reportFailure(std::current_exception());
    }
}
