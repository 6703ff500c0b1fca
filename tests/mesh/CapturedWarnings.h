// A warning sink whose text the test reads back, as the tool would show it.
#pragma once

#include "mesh/Warnings.h"

#include <sstream>
#include <string>

struct WarningText
{
    std::ostringstream text;
};

struct CapturedWarnings : WarningText, Warnings
{
    CapturedWarnings() : Warnings(text) {}
    std::string str() const { return text.str(); }
};
