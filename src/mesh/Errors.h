// The ways a run of the mesh tool fails, each with its own exit status; main prints each one
// on one line. Anything else thrown is a failure of the run itself: status 1.
#pragma once

#include <stdexcept>

// A command line that cannot be run: status 2, with a hint to --help.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A path that gives no tube: status 2. The message names the file and, where there is one, the
// line.
struct InputError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A mesh with more triangles, vertices or bytes than OUT's format holds: status 2, as for bad
// input, since another format or a shorter path runs. The message names OUT.
struct FormatLimitError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reading or writing failed: status 1.
struct IoError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
