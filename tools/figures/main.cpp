// Writes the figures of docs/sweep.md into the folder given on the command line.
#include "Figures.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    const std::vector<std::pair<std::string, std::function<Svg()>>> figures = {
        {"bend-right-angle.svg", [] { return bendFigure(90); }},
        {"bend-sharp.svg", [] { return bendFigure(120); }},
        {"spiral-from-above.svg", spiralFigure},
        {"growth-step.svg", growthFigure},
        {"strip-order.svg", stripFigure},
    };
    for (const auto& [name, draw] : figures)
    {
        const std::string file = std::string(argv[1]) + "/" + name;
        std::ofstream out(file);
        out << draw().document();
        if (!out.flush())
        {
            std::cerr << "cannot write " << file << '\n';
            return 1;
        }
        std::cout << "wrote " << file << '\n';
    }
    return 0;
}
