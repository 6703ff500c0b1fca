// The mesh tool's one sink for warnings: the first few of each kind as they come, then one line
// per kind counting the rest, so a path that warns at every point cannot flood the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class Warnings
{
public:
    explicit Warnings(std::ostream& out) : out(&out) {}
    // A sink that holds its warnings back until giveTo(): a path's, read on a thread of its own
    // and given to the run's sink in the paths' order. It holds the text of the first
    // shownPerKind of each kind, since no sink shows more, and counts the rest.
    Warnings() = default;

    static constexpr std::uint64_t shownPerKind = 10;

    // Writes "where: warning: text" unless shownPerKind of `kind` came before. `kind` names the
    // warnings in the count of those not shown, as a plural: "points that repeat the one before".
    void warn(std::string_view kind, const std::string& where, std::string_view text);

    // One line for each kind with warnings not shown: "... and 12 more points that repeat ...",
    // at the end of a run, whether it succeeded or not; the counts then start again.
    void summarize();

    // A holding sink's warnings, in the order they came, to `sink`; then it holds none.
    void giveTo(Warnings& sink);

private:
    struct Kind
    {
        std::string name;
        std::uint64_t count;
    };
    Kind& kindNamed(std::string_view kind);

    struct Held
    {
        std::size_t kind; // in kinds
        std::string where, text;
    };

    std::ostream* out = nullptr; // none while holding
    std::vector<Kind> kinds;     // in the order they first came; a run has only a few
    std::vector<Held> held;      // those shown once given, in order; the rest only counted
};

// How many lines a warning about many points names before it counts the rest.
constexpr std::size_t linesNamed = 5;

// "line 4", or "lines 4, 9, 12, 30, 31 and 7 more": for one warning about many points.
std::string linesOf(const std::vector<std::uint64_t>& lines);
