// Options in any order, long ones also as --name=value; "--" ends them. One table says which
// options there are, what each takes and what it sets.
#include "mesh/Options.h"

#include "mesh/Errors.h"
#include "mesh/FrameSteering.h"
#include "mesh/MeshFormats.h"
#include "mesh/PathMagnitudes.h"
#include "mesh/PlatformFiles.h"
#include "mesh/Profile.h"
#include "mesh/SweepPath.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

namespace
{

// The number `text` spells if it is at least `least` and finite; nothing otherwise.
std::optional<double> parseAtLeast(const std::string& text, double least)
{
    // Stays 0 when from_chars fails, so the result counts only once the error code has been
    // tested.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "0.5mm" parses as 0.5 but stops at the m. Both
    // comparisons are negated so that a NaN, which from_chars reads from "nan", fails them. "inf"
    // and 1e39 fail against FLT_MAX, so a caller may cast the result to float without overflow.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= least) ||
        !(value <= FLT_MAX))
    {
        return std::nullopt;
    }
    return value;
}

// Zero is let through by parseAtLeast and turned down here, because a least value can only be
// inclusive. A radius that is positive but below smallestRadius() gets a message of its own that
// names the limit; one equal to it passes.
float parseRadius(const std::string& text)
{
    const std::optional<double> value = parseAtLeast(text, 0);
    if (!value || *value == 0)
    {
        throw UsageError("--radius needs a positive number, not '" + text + "'");
    }
    if (*value < smallestRadius())
    {
        throw UsageError("--radius " + text + " is too small for float output (at least " +
                         shortNumber(smallestRadius()) + ")");
    }
    return static_cast<float>(*value);
}

// The limit is inclusive, so 1 itself is accepted. The value stays a double, unlike the radii,
// which are narrowed to float.
double parseMitreLimit(const std::string& text)
{
    const std::optional<double> value = parseAtLeast(text, 1);
    if (!value)
    {
        throw UsageError("--mitre-limit needs a number of 1 or more, not '" + text + "'");
    }
    return *value;
}

// Three numbers, "x,y,z", not all 0: the direction they point in.
Vector3d parseUp(const std::string& text)
{
    double xyz[3] = {};
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The third number runs to the end of the text, so in "1,2,3,4" it is "3,4", which
        // parseAtLeast refuses for its leftover comma. In "1,2" the second search finds no comma,
        // and npos becomes the same error.
        const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
        const std::optional<double> value =
            comma == std::string::npos ? std::nullopt
                                       : parseAtLeast(text.substr(from, comma - from), -FLT_MAX);
        // An empty piece, as in "1,,2", and a space after a comma, as in "0, 0, 1", end here too,
        // since from_chars neither accepts empty text nor skips blanks.
        if (!value)
        {
            throw UsageError("--up needs three numbers X,Y,Z, not '" + text + "'");
        }
        xyz[i] = *value;
        // The comma found lies inside the text, so this is at most text.size() and the next substr
        // cannot throw. After the third number it is past the end, but the loop is over.
        from = comma + 1;
    }
    // Scaled first, so a tiny vector's length does not underflow.
    const double largest = std::max({std::fabs(xyz[0]), std::fabs(xyz[1]), std::fabs(xyz[2])});
    // Must come before the divisions below, which would give 0/0, a NaN, for "0,0,0".
    if (largest == 0)
    {
        throw UsageError("--up " + text + " points nowhere: give a direction");
    }
    // The largest component becomes 1 or -1: "3,0,-4" gives 0.75, 0, -1, and "0,0,1e-200" gives 0,
    // 0, 1, where the square of 1e-200 would be 0 in a double.
    Vector3d up(xyz[0] / largest, xyz[1] / largest, xyz[2] / largest);
    return up.normalize();
}

// Either sign is accepted, and 0 as well; the lower bound of -FLT_MAX only keeps the number within
// float's range.
double parseTwist(const std::string& text)
{
    const std::optional<double> value = parseAtLeast(text, -FLT_MAX);
    if (!value)
    {
        throw UsageError("--twist needs a number of degrees, not '" + text + "'");
    }
    return *value;
}

// One message covers text that is no number and a number that is too small, since both are
// answered by naming the least value allowed.
float parseMinRadius(const std::string& text)
{
    const std::optional<double> value = parseAtLeast(text, 0);
    if (!value || *value < smallestRadius())
    {
        throw UsageError("--min-radius needs a number of at least " +
                         shortNumber(smallestRadius()) + ", not '" + text + "'");
    }
    return static_cast<float>(*value);
}

// Read as unsigned, for which from_chars takes no minus sign, so "-1" is refused and does not wrap
// to a huge count. 0 is refused as well: the value 0 in Options, one thread a core, is had only by
// leaving the option out.
unsigned parseJobs(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024)
    {
        throw UsageError("--jobs needs a whole number from 1 to 1024, not '" + text + "'");
    }
    return value;
}

// Only a plain whole number passes: "8.0" stops at the dot and "1e3" at the e, and the end test
// refuses both. A number too large for int comes back as an error code and gets the same message.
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

// One row of the option table. The apply functions are plain pointers, so the lambdas in the table
// capture nothing and reach the settings only through the Options they are handed.
struct OptionRule
{
    // Spelled with its dashes, since ruleFor compares it with the argument as typed.
    const char* name;
    const char* shortName; // or null
    // Decides how applyOption reads the command line: true makes it take the next argument when no
    // value is attached, false makes it refuse an attached one.
    bool takesValue;
    // For an option that takes no value, `value` is an empty string. A parse function called from
    // here throws UsageError straight through applyOption.
    void (*apply)(Options& options, const std::string& value);
};

// A new row is enough for parseOptions, applyArgument and longOptions to know an option; its text
// in helpText is written separately. An option given twice is applied twice, so "--radius 1
// --radius 2" leaves 2, while a flag once given cannot be taken back.
const OptionRule optionRules[] = {
    {"--help", "-h", false, [](Options& o, const std::string&) { o.help = true; }},
    {"--output", "-o", true, [](Options& o, const std::string& v) { o.out = v; }},
    {"--radius", nullptr, true,
     [](Options& o, const std::string& v) { o.radius = parseRadius(v); }},
    {"--sides", nullptr, true, [](Options& o, const std::string& v) { o.sides = parseSides(v); }},
    {"--profile", nullptr, true, [](Options& o, const std::string& v) { o.profileFile = v; }},
    {"--ascii", nullptr, false, [](Options& o, const std::string&) { o.tube.style.ascii = true; }},
    {"--uv", nullptr, false, [](Options& o, const std::string&) { o.tube.style.uv = true; }},
    {"--quantize", nullptr, false,
     [](Options& o, const std::string&) { o.tube.style.quantize = true; }},
    {"--closed", nullptr, false, [](Options& o, const std::string&) { o.tube.closed = true; }},
    {"--demo", nullptr, false, [](Options& o, const std::string&) { o.demo = true; }},
    {"--no-caps", nullptr, false, [](Options& o, const std::string&) { o.tube.caps = false; }},
    {"--up", nullptr, true, [](Options& o, const std::string& v) { o.tube.frame.up = parseUp(v); }},
    {"--twist", nullptr, true,
     [](Options& o, const std::string& v) { o.tube.frame.twistDegrees = parseTwist(v); }},
    {"--mitre-limit", nullptr, true,
     [](Options& o, const std::string& v) { o.tube.mitreLimit = parseMitreLimit(v); }},
    {"--recentre", nullptr, false, [](Options& o, const std::string&) { o.recentre = true; }},
    {"--report", nullptr, true, [](Options& o, const std::string& v) { o.report = v; }},
    {"--strict", nullptr, false, [](Options& o, const std::string&) { o.strict = true; }},
    {"--jobs", "-j", true, [](Options& o, const std::string& v) { o.jobs = parseJobs(v); }},
    {"--swc", nullptr, false, [](Options& o, const std::string&) { o.swc = true; }},
    {"--min-radius", nullptr, true,
     [](Options& o, const std::string& v) { o.minRadius = parseMinRadius(v); }},
};

// Matches whole names only, so neither an abbreviation such as "--side" nor a short option with
// its value joined on, such as "-j4", is found. The reference returned is to the static table and
// stays valid.
const OptionRule& ruleFor(const std::string& spelled)
{
    for (const OptionRule& rule : optionRules)
    {
        if (spelled == rule.name || (rule.shortName && spelled == rule.shortName))
        {
            return rule;
        }
    }
    throw UsageError("unknown option " + spelled);
}

// The value of a long option spelled --name=value, which leaves `arg` as --name.
std::optional<std::string> takeAttachedValue(std::string& arg)
{
    // The first equals sign splits, so a value may hold others: "--output=a=b.obj" gives
    // "a=b.obj".
    const auto equals = arg.find('=');
    // A short option is left whole, so "-o=x" is later looked up under that full spelling and
    // refused as unknown.
    if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos)
    {
        return std::nullopt;
    }
    // Copied out before the resize cuts it off. "--radius=" gives an empty string, not nullopt: a
    // value was attached, and the option's own parser judges it.
    std::string value = arg.substr(equals + 1);
    arg.resize(equals);
    return value;
}

// The option argv[i] names, with its value attached or from the next argument, which it then
// takes by moving i on.
void applyOption(int& i, int argc, char** argv, Options& options)
{
    // A copy, because takeAttachedValue shortens it to the bare name that ruleFor and the messages
    // below need.
    std::string arg = argv[i];
    const std::optional<std::string> attached = takeAttachedValue(arg);
    const OptionRule& rule = ruleFor(arg);
    // Tests whether a value was attached, not whether it has any text, so "--uv=" is refused like
    // "--uv=1".
    if (!rule.takesValue && attached)
    {
        throw UsageError(arg + " takes no value");
    }
    if (rule.takesValue && !attached && i + 1 >= argc)
    {
        throw UsageError(arg + " needs a value");
    }
    std::string value;
    if (attached)
    {
        value = *attached;
    }
    else if (rule.takesValue)
    {
        // The next argument is taken whatever it looks like, which lets "--up -1,0,0" work; it
        // also means that "-o --uv" names the output "--uv". The check above ensures that there is
        // one.
        value = argv[++i];
    }
    rule.apply(options, value);
}

// The options applied in order; the operands, in order, returned.
std::vector<std::string> applyArguments(int argc, char** argv, Options& options)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    // Starts at 1 to pass over the program's name. applyOption may move i on as well, so a value
    // it took is not seen again as an operand.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // A lone "-" is standard input, so it is an operand despite its dash, and so is an empty
        // argument. Once the options have ended everything lands here, even a second "--" or a
        // file named "-a.txt".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
        {
            operands.push_back(arg);
        }
        else if (arg == "--")
        {
            // Not reached for a "--" that follows an option needing a value: applyOption has
            // already taken that one as the value.
            optionsEnded = true;
        }
        else
        {
            applyOption(i, argc, argv, options);
        }
    }
    return operands;
}

// What the options ask for must go together: an output of a known format, and a path.
void checkRunnable(Options& options, const std::vector<std::string>& operands)
{
    checkOutput(options);
    // `sides` is an optional without a default filled in, so "--sides 32" beside a profile is
    // caught even though 32 is the default.
    if (options.sides && !options.profileFile.empty())
    {
        throw UsageError("--sides and --profile both give the cross-section: give one");
    }
    if (options.demo)
    {
        if (!operands.empty())
        {
            throw UsageError("--demo takes no PATHFILE");
        }
    }
    else if (operands.empty())
    {
        throw UsageError("no PATHFILE: give one, - for standard input, or --demo");
    }
    // Stored for a demo as well, where the checks above have made sure that the list is empty.
    options.pathFiles = operands;
    // One SWC operand among several is enough to refuse. The names alone decide, so no file is
    // opened here; "-" has no extension and counts as SWC only with --swc.
    if (options.tube.closed && (options.swc || std::any_of(operands.begin(), operands.end(),
                                                           [&](const std::string& name)
                                                           { return readsSwc(options, name); })))
    {
        throw UsageError("--closed cannot close an SWC tree");
    }
}

} // namespace

bool readsSwc(const Options& options, const std::string& pathFile)
{
    // The last dot counts, so "cell.swc.txt" has the extension "txt". In "data.swc/points" the
    // text after it is "swc/points", which does not match either.
    const auto dot = pathFile.rfind('.');
    std::string extension = dot == std::string::npos ? "" : pathFile.substr(dot + 1);
    for (char& c : extension)
    {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for bytes beyond ASCII.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return options.swc || extension == "swc";
}

void checkOutput(Options& options)
{
    if (options.out.empty())
    {
        throw UsageError("no output: give -o OUT");
    }
    MeshStyle& style = options.tube.style;
    // Set before the two checks below, which read the format through this pointer. It is why the
    // function takes its Options by non-const reference.
    style.format = &formatOf(options.out);
    // The member tested here is also the one handed to formatNames, so the formats the message
    // lists follow the same flag as the check.
    if (style.uv && !style.format->textureCoordinates)
    {
        throw UsageError("--uv needs an " + formatNames(&MeshFormat::textureCoordinates, "or") +
                         " output: " + style.format->name + " has no texture coordinates");
    }
    if (style.quantize && !style.format->quantization)
    {
        throw UsageError("--quantize needs a " + formatNames(&MeshFormat::quantization, "or") +
                         " output: " + style.format->name + " has no quantised form");
    }
}

void applyArgument(const std::string& argument, Options& options)
{
    // Poses as a command line of two arguments, with slot 0 unused. With nothing after slot 1, an
    // option that needs a value must have it attached: "--sides" alone gives "needs a value". The
    // const_cast is only to fit the parameter type; applyOption copies the text and does not write
    // to it.
    char* argv[] = {nullptr, const_cast<char*>(argument.c_str())};
    int i = 1;
    // Only this one option is judged. Checks between options, such as --sides against --profile,
    // are in checkRunnable, which is not called from here.
    applyOption(i, 2, argv, options);
}

std::vector<LongOption> longOptions()
{
    std::vector<LongOption> names;
    for (const OptionRule& rule : optionRules)
    {
        // In table order; the short names are left out.
        names.push_back({rule.name, rule.takesValue});
    }
    return names;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    // All options are applied before any are checked against each other, so their order on the
    // command line does not matter to checkRunnable.
    const std::vector<std::string> operands = applyArguments(argc, argv, options);
    // Help needs neither an output nor a path, so "--help" alone passes. A malformed option beside
    // it, as in "--help --sides 2", has already thrown above.
    if (!options.help)
    {
        checkRunnable(options, operands);
    }
    return options;
}

std::string helpText()
{
    // Raw strings joined with values taken from the code, such as creaseDegrees and maxLineBytes,
    // which therefore keep up with it. The defaults 0.5 and 32 and the ranges of --sides and
    // --jobs are typed into the text and have to be changed along with defaultRadius,
    // defaultSides, parseSides and parseJobs. A closing bracket directly followed by a double
    // quote would end a raw string early.
    return R"(Usage: tubesweep-mesh [options] -o OUT PATHFILE...
       tubesweep-mesh [options] -o OUT --demo

Sweeps a regular polygon, or a profile from a file, along each path into a closed tube and
writes them as one mesh.

PATHFILE (or - for standard input) holds one point a line, "x y z" or "x y z radius",
separated by spaces, tabs or commas; blank lines and lines that start with # are skipped.
A line that starts with > ends one path and starts the next; the rest of it is skipped.
--demo sweeps the demo's own spiral and circle instead.

A PATHFILE named .swc (in any case), or any with --swc, is a neuron in SWC, NeuroMorpho's
form: "id type x y z radius parent" a line, parent -1 at a root, type 1 the soma, points in
any order. Each unbranched section, from a root, a branch point or the soma to the next
branch point or tip, is a tube that starts at its parent's point (with the parent's radius,
or its own where the parent is the soma); sections overlap at branch points. A soma of one
point, or of NeuroMorpho's three (the centre and two points its radius away along y), is a
ball of its radius; any other soma is the tube of its points.

Each path is a closed body of its own in OUT, in the order read: STL and PLY hold the bodies
one after another, OBJ an object a body and a .glb a mesh a body, named after the path's
file and its place there from 0 ("helix.txt#0", "neuron.swc#3"). The paths are swept on
--jobs threads, each body written at its place in OUT (binary STL and PLY, .glb) or held in
memory and copied into OUT in order (text, OBJ), so OUT is the same for any number of jobs;
only the paths in flight are held, and a long path streams. The counts in the header come
at the end: several paths need an OUT that can be written over, not a FIFO; a .glb, whose
header names every mesh, reads all its paths first.

Options:
  -o OUT, --output OUT
               the mesh to write; its extension picks the format, in any case:
               )" +
           formatList() +
           R"(
  --ascii      text )" +
           formatNames(&MeshFormat::textForm, "or") + R"(
  --radius R   the polygon's circumradius, or the profile's scale, at points without a
               radius (default 0.5)
  --sides N    the polygon's sides, 3 to 65536 (default 32; with --demo, 100)
  --profile FILE
               the cross-section from FILE instead: one point a line, "x y", separated
               as in PATHFILE, at radius 1 (a point's radius multiplies it); one loop, or
               loops separated by lines that start with > (the rest of such a line is
               ignored): the first the outline, the others holes, in either winding. A
               loop that crosses or touches itself or another, a hole outside the outline
               or inside another hole, or fewer than 3 distinct points is bad input. Its
               farthest point from the origin, times the radius, counts as the radius for
               --mitre-limit, merged points and --report. Corners that turn by more than
               )" +
           shortNumber(creaseDegrees) +
           R"( degrees keep a normal a side in OBJ and glTF (PLY: their mean)
  --no-caps    leave the ends of the tube open
  --closed     join the last point to the first: a loop, with no caps
  --up X,Y,Z   hold the section's y axis toward the direction X,Y,Z: the ring's point a
               quarter turn on from its first (point N/4 of --sides N, N a multiple of 4)
               lies toward it in each joint's own ring plane, a mitre's or an end's, or an
               arc's or a ball's first, whose rings then turn with the bend; between joints
               the section rolls as their rings ask. Where the path runs within )" +
           shortNumber(alongUpDegrees) + R"(° of the
               direction, the frame carried from the joint before is kept and a warning
               names the lines. Without --up the frame is carried from joint to joint with
               the least twist
  --twist DEG  turn the section by DEG degrees over the path, evenly by length, on top of
               either frame; on a --closed loop, the total with the loop's own turn of the
               frame is rounded to the nearest multiple of 360/N, so the seam closes, and a
               warning gives the twist used
  --mitre-limit X
               a joint is mitred while its tip stays within X radii of the joint
               (as SVG's stroke-miterlimit; 1 or more, default 4) and fits its segments,
               else an arc of rings, else a ball of rings about the joint point, where
               the tube overlaps itself and a warning names the line
  --recentre   move the mesh to a local origin first, and say by how much: for paths
               far from the origin, where float output cannot keep a small radius;
               one path only
  --report FILE
               list every place where the tube cuts itself in FILE, a line each: kind
               (ball: a ball joint; near: the tube passes within its radii of a part of
               itself more than pi radii away along the path), lines, the other part's
               lines, the distance between the path's parts; the first few are warned
               about in any case; one path only. FILE is replaced as OUT is, once
               complete
  --strict     a place where the tube cuts itself is an error (status 2): no mesh
  -j N, --jobs N
               sweep N paths at once, 1 to 1024 (default: one a core)
  --swc        read every PATHFILE as SWC
  --min-radius R
               raise SWC radii below R to R, with one warning counting them (default:
               the file's smallest positive radius, so only radii of 0 are raised)
  --uv         texture coordinates in )" +
           formatNames(&MeshFormat::textureCoordinates, "and") + R"(: u along the path, v round it
  --quantize   a smaller )" +
           formatNames(&MeshFormat::quantization, "or") +
           R"(: positions, normals and texture coordinates as
               16-, 8- and 16-bit integers (KHR_mesh_quantization)
  -h, --help   show this help

The mesh is written to a temporary file beside OUT, named a dot, OUT's name (shortened
where it is long), a dot and six random characters: .OUT.XXXXXX. )" +
           platformFiles::howOutIsReplaced() + R"(

Lines longer than )" +
           std::to_string(maxLineBytes) + R"( bytes are refused. Warnings: the first )" +
           std::to_string(Warnings::shownPerKind) + R"( of each kind, then one
line counting the rest.

Every file is one closed solid by index, open only at the ends --no-caps leaves: faces share
their vertices across joints, caps and seams, but where a format below says otherwise.
)" + formatContents() +
           R"(
Exit status: 0 written; 1 reading or writing failed, or the run itself did (out of memory);
2 bad input or usage, or a mesh with more triangles, vertices or bytes than OUT's format holds.
)";
}
