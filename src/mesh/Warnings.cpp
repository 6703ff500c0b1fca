// Counting warnings per kind, and the line that stands for those not shown.
#include "mesh/Warnings.h"

#include <algorithm>
#include <ostream>

// A linear search that adds an unknown kind with a count of 0. The reference lasts only until
// another kind is added, which may move the vector's elements.
Warnings::Kind& Warnings::kindNamed(std::string_view kind)
{
    auto found = std::find_if(kinds.begin(), kinds.end(),
                              [&](const Kind& known) { return known.name == kind; });
    if (found == kinds.end())
    {
        found = kinds.insert(kinds.end(), Kind{std::string(kind), 0});
    }
    return *found;
}

void Warnings::warn(std::string_view kind, const std::string& where, std::string_view text)
{
    Kind& counted = kindNamed(kind);
    // Counted even when not shown: the tenth of a kind still passes, the eleventh stops here.
    if (++counted.count > shownPerKind)
    {
        return;
    }
    if (out)
    {
        *out << where << ": warning: " << text << "\n";
    }
    else
    {
        // The kind is held as its index, which stays right when kinds grows and moves.
        held.push_back(
            {static_cast<std::size_t>(&counted - kinds.data()), where, std::string(text)});
    }
}

void Warnings::giveTo(Warnings& sink)
{
    for (const Held& warning : held)
    {
        // The sink counts these against its own limit, and may itself be holding.
        sink.warn(kinds[warning.kind].name, warning.where, warning.text);
    }
    // The rest only counted: the sink has shown as many of their kind by now as it shows.
    for (const Kind& kind : kinds)
    {
        if (kind.count > shownPerKind)
        {
            // With 14 of a kind, ten went through warn() above and 4 are added here.
            sink.kindNamed(kind.name).count += kind.count - shownPerKind;
        }
    }
    // Cleared together, since held indexes into kinds.
    held.clear();
    kinds.clear();
}

// Needs a sink made with a stream.
void Warnings::summarize()
{
    for (const Kind& kind : kinds)
    {
        if (kind.count > shownPerKind)
        {
            *out << "tubesweep-mesh: warning: ... and " << kind.count - shownPerKind << " more "
                 << kind.name << "\n";
        }
    }
    kinds.clear();
}

std::string linesOf(const std::vector<std::uint64_t>& lines)
{
    // An empty list takes the plural, with no numbers after it.
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < linesNamed; ++i)
    {
        text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    }
    if (lines.size() > linesNamed)
    {
        text += " and " + std::to_string(lines.size() - linesNamed) + " more";
    }
    return text;
}
