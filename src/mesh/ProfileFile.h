// Reading a profile file: one point a line, "x y", in loops separated by lines that start with >.
#pragma once

#include "mesh/Profile.h"

#include <string>

// Blank lines and lines starting with # are skipped, as in path files; whatever follows > on a
// separator line is ignored. Throws InputError naming the file and line for a line that is not
// two numbers or holds one that is not finite, and for what makeProfile refuses; IoError when
// the file cannot be opened or read.
Profile readProfileFile(const std::string& name);
