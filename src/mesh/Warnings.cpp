// Counting warnings per kind, and the line that stands for those not shown.
#include "mesh/Warnings.h"

#include <ostream>

void Warnings::warn(std::string_view kind, const std::string& where, std::string_view text)
{
    Kind* found = nullptr;
    for (Kind& known : kinds)
    {
        if (known.name == kind)
        {
            found = &known;
        }
    }
    if (!found)
    {
        found = &kinds.emplace_back(Kind{std::string(kind), 0});
    }
    if (++found->count <= shownPerKind)
    {
        out << where << ": warning: " << text << "\n";
    }
}

void Warnings::summarize()
{
    for (const Kind& kind : kinds)
    {
        if (kind.count > shownPerKind)
        {
            out << "tubesweep-mesh: warning: ... and " << kind.count - shownPerKind << " more "
                << kind.name << "\n";
        }
    }
    kinds.clear();
}
