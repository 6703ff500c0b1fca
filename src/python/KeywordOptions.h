// The command line's options as Python keyword arguments, taken from the tool's own option
// table: sides=12 is --sides=12, closed=True is --closed, caps=False is --no-caps.
#pragma once

#include "mesh/Options.h"

#include <pybind11/pybind11.h>
#include <set>
#include <string>

// Applies each keyword as its option; None leaves an option as it is. Throws TypeError for a
// keyword that is no option of `function` (those in `refused` included), ValueError naming the
// keyword for a value the option refuses.
Options keywordOptions(const pybind11::dict& keywords, const char* function,
                       const std::set<std::string>& refused);

// Each keyword the table gives, with whether it takes a value (a flag takes True or False).
pybind11::list keywordNames(const std::set<std::string>& refused);
