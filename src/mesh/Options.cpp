// Options in any order, long ones also as --name=value; "--" ends them.
#include "mesh/Options.h"

#include "mesh/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

const char* const helpText =
    R"(Usage: tubesweep-mesh [options] -o OUT PATHFILE
       tubesweep-mesh [options] -o OUT --demo

Sweeps a regular polygon along a path into a closed tube and writes it as a mesh.

PATHFILE (or - for standard input) holds one point a line, "x y z" or "x y z radius",
separated by spaces, tabs or commas; blank lines and lines that start with # are skipped.
--demo sweeps the demo's own spiral and circle instead.

Options:
  -o OUT, --output OUT
               the mesh to write; its extension picks the format, in any case:
               .stl binary STL, .obj Wavefront OBJ (text), .ply binary little-endian PLY
  --ascii      text STL or PLY
  --radius R   the polygon's circumradius at points without a radius (default 0.5)
  --sides N    the polygon's sides, 3 to 65536 (default 32; with --demo, 100)
  --no-caps    leave the ends of the tube open
  --closed     join the last point to the first: a loop, with no caps
  --uv         texture coordinates in OBJ and PLY: u along the path, v round it
  -h, --help   show this help

Exit status: 0 written, 1 reading or writing failed, 2 bad input or usage.
)";

namespace
{

float parseRadius(const std::string& text)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
    {
        throw UsageError("--radius needs a positive number, not '" + text + "'");
    }
    return value;
}

int parseSides(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 3 || value > 65536)
    {
        throw UsageError("--sides needs a whole number from 3 to 65536, not '" + text + "'");
    }
    return value;
}

} // namespace

Options parseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
        {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> attached;
        const auto equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos)
        {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        auto value = [&]() -> std::string
        {
            if (attached)
            {
                return *attached;
            }
            if (i + 1 >= argc)
            {
                throw UsageError(arg + " needs a value");
            }
            return argv[++i];
        };
        auto flag = [&](bool& target, bool value)
        {
            if (attached)
            {
                throw UsageError(arg + " takes no value");
            }
            target = value;
        };
        if (arg == "-h" || arg == "--help")
        {
            flag(options.help, true);
        }
        else if (arg == "-o" || arg == "--output")
        {
            options.out = value();
        }
        else if (arg == "--radius")
        {
            options.radius = parseRadius(value());
        }
        else if (arg == "--sides")
        {
            options.sides = parseSides(value());
        }
        else if (arg == "--ascii")
        {
            flag(options.tube.style.ascii, true);
        }
        else if (arg == "--uv")
        {
            flag(options.tube.style.uv, true);
        }
        else if (arg == "--closed")
        {
            flag(options.tube.closed, true);
        }
        else if (arg == "--demo")
        {
            flag(options.demo, true);
        }
        else if (arg == "--no-caps")
        {
            flag(options.tube.caps, false);
        }
        else
        {
            throw UsageError("unknown option " + arg);
        }
    }
    if (options.help)
    {
        return options;
    }

    if (options.out.empty())
    {
        throw UsageError("no output: give -o OUT");
    }
    options.tube.style.format = formatOf(options.out);
    if (options.tube.style.uv && options.tube.style.format == MeshFormat::stl)
    {
        throw UsageError("--uv needs an OBJ or PLY output: STL has no texture coordinates");
    }
    if (options.demo)
    {
        if (!operands.empty())
        {
            throw UsageError("--demo takes no PATHFILE");
        }
    }
    else if (operands.size() != 1)
    {
        throw UsageError(operands.empty() ? "no PATHFILE: give one, - for standard input, or --demo"
                                          : "more than one PATHFILE");
    }
    else
    {
        options.pathFile = operands.front();
    }
    return options;
}
