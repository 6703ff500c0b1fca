// Writes the figures of docs/sweep.md into a folder, or checks the ones there (--check).
#include "Figures.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

const std::vector<std::pair<std::string, std::function<Svg()>>> figures = {
    {"bend-right-angle.svg", [] { return bendFigure(90); }},
    {"bend-sharp.svg", [] { return bendFigure(120); }},
    {"spiral-from-above.svg", spiralFigure},
    {"growth-step.svg", growthFigure},
    {"strip-order.svg", stripFigure},
    {"caps-and-seam.svg", meshFigure},
    {"joints.svg", jointFigure},
};

// The figure's SVG, or empty, with the reason on standard error, when the code it is drawn from
// no longer gives what it shows.
std::string document(const std::string& name, const std::function<Svg()>& draw)
{
    try
    {
        return draw().document();
    }
    catch (const std::exception& error)
    {
        std::cerr << "cannot draw " << name << ": " << error.what() << '\n';
        return "";
    }
}

int write(const std::filesystem::path& folder)
{
    for (const auto& [name, draw] : figures)
    {
        const std::string drawn = document(name, draw);
        if (drawn.empty())
        {
            return 1;
        }
        std::ofstream out(folder / name);
        out << drawn;
        if (!out.flush())
        {
            std::cerr << "cannot write " << (folder / name).string() << '\n';
            return 1;
        }
        std::cout << "wrote " << (folder / name).string() << '\n';
    }
    return 0;
}

int check(const std::filesystem::path& folder)
{
    int stale = 0;
    std::set<std::string> known;
    for (const auto& [name, draw] : figures)
    {
        known.insert(name);
        std::ifstream in(folder / name);
        std::ostringstream committed;
        committed << in.rdbuf();
        // Exact: the sweep's results are kept bit for bit, and so are the figures drawn from them.
        if (!in || committed.str() != document(name, draw))
        {
            std::cerr << (folder / name).string()
                      << " is missing or not what the geometry draws now\n";
            ++stale;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() == ".svg" &&
            known.count(entry.path().filename().string()) == 0)
        {
            std::cerr << entry.path().string() << " is drawn by nothing\n";
            ++stale;
        }
    }
    if (stale > 0)
    {
        std::cerr << "run ./scripts/figures to draw them again\n";
    }
    return stale == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1)
    {
        return write(args[0]);
    }
    if (args.size() == 2 && args[0] == "--check")
    {
        return check(args[1]);
    }
    std::cerr << "usage: " << argv[0] << " [--check] FOLDER\n";
    return 2;
}
