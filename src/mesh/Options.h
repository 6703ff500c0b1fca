// The mesh tool's command line.
#pragma once

#include "mesh/TubeMesh.h"

#include <optional>
#include <string>

struct Options
{
    bool help = false;
    bool demo = false;
    std::string pathFile; // "-" for standard input
    std::string out;
    std::optional<float> radius;
    std::optional<int> sides;
    bool recentre = false;
    std::string report;
    bool strict = false;
    TubeOptions tube;
};

// Throws UsageError for anything that cannot be run.
Options parseOptions(int argc, char** argv);

// Every option and format, as --help shows them.
std::string helpText();
