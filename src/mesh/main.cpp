// tubesweep-mesh: sweeps a path from a file, or the demo's spiral, into a closed tube mesh.
#include "geometry/Shapes.h"
#include "mesh/Errors.h"
#include "mesh/Options.h"
#include "mesh/OutputFile.h"
#include "mesh/PathChecks.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeMesh.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <unistd.h>

namespace
{

constexpr float defaultRadius = 0.5f;
constexpr int defaultSides = 32;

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

SweepPath readPathFile(const std::string& name, float radius)
{
    if (name == "-")
    {
        return readPath(STDIN_FILENO, "<stdin>", radius, std::cerr);
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        const int error = errno;
        throw IoError("cannot open " + name + ": " + std::strerror(error));
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readPath(fd, name, radius, std::cerr);
}

// The demo's own circle unless a radius or a number of sides is asked for.
std::vector<Vector3> crossSection(const Options& options, float radius)
{
    const int demoSides = static_cast<int>(demoCircle().size()) - 1;
    std::vector<Vector3> contour =
        options.demo && !options.radius && !options.sides
            ? demoCircle()
            : buildCircle(radius, options.sides.value_or(options.demo ? demoSides : defaultSides));
    contour.pop_back(); // the closing point, which repeats the first
    return contour;
}

// What went wrong, for an exception that is none of the tool's own; no allocation, since
// memory may be what ran out. The text lives as long as the exception being handled.
const char* unexpectedFailure(const std::exception_ptr& thrown)
{
    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const std::bad_alloc&)
    {
        return "out of memory";
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "an unknown failure";
    }
}

int run(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    if (options.help)
    {
        std::cout << helpText();
        return 0;
    }
    const float radius = options.radius.value_or(defaultRadius);

    // Made first, so a folder that cannot take the mesh fails before a long read.
    OutputFile out(options.out);
    SweepPath path = options.demo ? demoPath(radius) : readPathFile(options.pathFile, radius);
    preparePath(path,
                {options.tube.closed, options.tube.mitreLimit, options.recentre, options.report,
                 options.strict},
                std::cerr);
    writeTube(path, crossSection(options, radius), radius, options.tube, out);
    out.commit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        return run(argc, argv);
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
    // Caught, not left to std::terminate, so the stack unwinds and the temporary file goes.
    catch (...)
    {
        std::cerr << "tubesweep-mesh: " << unexpectedFailure(std::current_exception()) << "\n";
        return 1;
    }
}
