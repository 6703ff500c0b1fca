// The mesh tool's command line.
#pragma once

#include "mesh/TubeMesh.h"

#include <optional>
#include <string>
#include <vector>

constexpr float defaultRadius = 0.5f;
constexpr int defaultSides = 32;

struct Options
{
    bool help = false;
    bool demo = false;
    std::vector<std::string> pathFiles; // in order; "-" for standard input
    bool swc = false;                   // every PATHFILE is SWC, whatever its extension
    std::optional<float> minRadius;     // SWC radii below it are raised to it
    unsigned jobs = 0;                  // threads sweeping paths; 0 for one a core
    std::string out;
    std::optional<float> radius;
    std::optional<int> sides;
    std::string profileFile; // none: the regular polygon of `sides`
    bool recentre = false;
    std::string report;
    bool strict = false;
    TubeOptions tube;
};

// Whether a PATHFILE is read as SWC: with --swc, or by its extension, in any case.
bool readsSwc(const Options& options, const std::string& pathFile);

// Throws UsageError for anything that cannot be run.
Options parseOptions(int argc, char** argv);

// Every option and format, as --help shows them.
std::string helpText();

// For callers that take the options in their own way (the Python module): one option spelled
// as on the command line, "--name" or "--name=value", applied to `options`; throws UsageError.
void applyArgument(const std::string& argument, Options& options);

// The checks of the output a run needs once its options are applied: OUT's format, which it
// sets, and what it can hold; throws UsageError.
void checkOutput(Options& options);

struct LongOption
{
    std::string name; // "--sides"
    bool takesValue;
};
// Every option by its long name, as the option table has them.
std::vector<LongOption> longOptions();
