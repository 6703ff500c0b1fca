// The tree is checked whole before any path leaves it, so a bad line anywhere fails the run
// before a mesh is written.
#include "mesh/SwcTree.h"

#include "mesh/Errors.h"
#include "mesh/Warnings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{

// Reads a neuron's points from text and hands its shape on as sweepable paths. Tree parses the
// lines, links each point to its parent and refuses cycles; raiseRadii then lifts small radii to a
// floor, and ballSoma decides whether the soma becomes a ball. Last, readSwc walks the points in
// file order, cutting the tree into unbranched sections that each go to the callback as one path.
// Points refer to one another by position in the `nodes` vector, so its order must not change once
// they are linked.
constexpr int fieldCount = 7;
// How far a three-point soma's side points may lie from centre +- radius along y, in radii.
constexpr double somaSideTolerance = 1e-3;

struct Node
{
    long long id;
    int type;
    double x, y, z;
    double radius;
    long long parentId;
    std::uint64_t line;
    // A position in Tree::nodes, not an id; it stays noParent for a root, whose parentId is
    // negative.
    std::size_t parent = noParent;
    std::vector<std::size_t> children;

    static constexpr std::size_t noParent = std::numeric_limits<std::size_t>::max();
    bool isSoma() const { return type == somaType; }
};

bool isSeparator(char c)
{
    // Counting the carriage return as a separator lets files with CRLF line ends parse like the
    // rest.
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

class Tree
{
public:
    Tree(const std::string& text, const std::string& name) : name(name)
    {
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        std::uint64_t line = 0;
        for (std::size_t at = 0; at < text.size();)
        {
            std::size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end;
            parseLine(std::string_view(text).substr(at, end - at), ++line);
            at = end + 1;
        }
        // Linking waits for the last line because a parent may stand after its child; findCycles
        // then needs the children lists that linking fills.
        linkParents();
        findCycles();
    }

    std::string where(const Node& node) const { return name + ":" + std::to_string(node.line); }

    // A reference: the string given to the constructor must outlive the tree.
    const std::string& name;
    std::vector<Node> nodes; // in the file's order

private:
    void parseLine(std::string_view text, std::uint64_t line)
    {
        // Runs of separators count as one, so "1,,2" gives two fields and no field is ever empty;
        // the front() of a field below relies on that.
        std::vector<std::string_view> fields;
        for (std::size_t i = 0; i < text.size();)
        {
            if (isSeparator(text[i]))
            {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !isSeparator(text[end]))
            {
                ++end;
            }
            fields.push_back(text.substr(i, end - i));
            i = end;
        }
        if (fields.empty() || fields.front().front() == '#')
        {
            return;
        }
        const std::string at = name + ":" + std::to_string(line);
        if (fields.size() != fieldCount)
        {
            throw InputError(at + ": expected 7 fields (id type x y z radius parent), found " +
                             std::to_string(fields.size()));
        }
        double values[fieldCount];
        for (int i = 0; i < fieldCount; ++i)
        {
            std::string_view field = fields[i];
            // from_chars takes no leading plus, so one is dropped. "+-5" keeps its plus and is
            // refused as no number.
            if (field.size() > 1 && field.front() == '+' && field[1] != '-')
            {
                field.remove_prefix(1);
            }
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), values[i]);
            // The id, type and parent are read as doubles like the rest, then checked: "3.0"
            // passes and "3.5" does not. Up to 1e15 a double holds every whole number exactly, so
            // no two ids run together. from_chars also reads "inf" and "nan", hence the test for
            // finite values.
            const bool whole = i == 0 || i == 1 || i == 6;
            if (error != std::errc() || end != field.data() + field.size() ||
                !std::isfinite(values[i]) ||
                (whole && (values[i] != std::floor(values[i]) || std::fabs(values[i]) > 1e15)))
            {
                throw InputError(at + ": field " + std::to_string(i + 1) + ", '" +
                                 std::string(fields[i]) + "', is not " +
                                 (whole ? "a whole number" : "a finite number"));
            }
        }
        if (values[5] < 0)
        {
            throw InputError(at + ": the radius must not be negative");
        }
        Node node{static_cast<long long>(values[0]),
                  static_cast<int>(values[1]),
                  values[2],
                  values[3],
                  values[4],
                  values[5],
                  static_cast<long long>(values[6]),
                  line,
                  Node::noParent,
                  {}};
        // The position stored is the one push_back gives the node below. For a repeated id emplace
        // keeps the earlier entry, which supplies the other line's number for the message.
        const auto [found, added] = index.emplace(node.id, nodes.size());
        if (!added)
        {
            throw InputError(at + ": id " + std::to_string(node.id) + " is that of line " +
                             std::to_string(nodes[found->second].line) + " too");
        }
        nodes.push_back(node);
    }

    void linkParents()
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            Node& node = nodes[i];
            // Any negative parent marks a root, and a file may have several.
            if (node.parentId < 0)
            {
                continue;
            }
            const auto found = index.find(node.parentId);
            if (found == index.end())
            {
                throw InputError(where(node) + ": parent " + std::to_string(node.parentId) +
                                 " is the id of no line");
            }
            node.parent = found->second;
            // Positions are added in rising order, so children stand in the file's order.
            nodes[node.parent].children.push_back(i);
        }
    }

    // A point that no root leads to has parents that go round in a cycle.
    void findCycles() const
    {
        // Walks down from the roots. A point has one parent, so it is stacked at most once; points
        // 1 and 2 that name each other as parent are never stacked, and neither is anything
        // hanging from them.
        std::vector<bool> reached(nodes.size(), false);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            if (nodes[i].parent == Node::noParent)
            {
                open.push_back(i);
            }
        }
        while (!open.empty())
        {
            const std::size_t at = open.back();
            open.pop_back();
            reached[at] = true;
            open.insert(open.end(), nodes[at].children.begin(), nodes[at].children.end());
        }
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            if (!reached[i])
            {
                throw InputError(where(nodes[i]) + ": its parents go round in a cycle");
            }
        }
    }

    std::unordered_map<long long, std::size_t> index; // by id
};

// The floor that zero radii are raised to, raised, with one warning counting them.
void raiseRadii(Tree& tree, std::optional<float> minRadius, Warnings& warnings)
{
    // Without a given floor, the smallest positive radius serves: radii 0, 0.5 and 2 give 0.5, and
    // only the 0 is raised. A given floor of 1 would raise the 0.5 as well.
    double floor = minRadius.value_or(0);
    if (!minRadius)
    {
        for (const Node& node : tree.nodes)
        {
            if (node.radius > 0 && (floor == 0 || node.radius < floor))
            {
                floor = node.radius;
            }
        }
    }
    // A given floor of zero or less is refused here too. An empty tree passes, for readSwc to
    // report.
    if (!(floor > 0) && !tree.nodes.empty())
    {
        throw InputError(tree.name + ": no point has a positive radius; give --min-radius");
    }
    std::uint64_t raised = 0;
    for (Node& node : tree.nodes)
    {
        if (node.radius < floor)
        {
            node.radius = floor;
            ++raised;
        }
    }
    if (raised > 0)
    {
        char text[32];
        // to_chars writes no terminating zero, so the text is bounded by the returned end.
        const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(floor)).ptr;
        warnings.warn("SWC files with radii raised to the floor", tree.name,
                      std::to_string(raised) +
                          (raised == 1 ? " point's radius" : " points' radii") + " raised to " +
                          std::string(text, end) + " (--min-radius)");
    }
}

// The soma's point that a ball stands for, if the soma is one point or NeuroMorpho's three (the
// centre and two points at +- its radius along y, whose parent it is).
std::optional<std::size_t> ballSoma(const Tree& tree)
{
    std::vector<std::size_t> soma;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
    {
        if (tree.nodes[i].isSoma())
        {
            soma.push_back(i);
        }
    }
    if (soma.size() == 1)
    {
        return soma.front();
    }
    if (soma.size() != 3)
    {
        return std::nullopt;
    }
    for (std::size_t centre : soma)
    {
        const Node& c = tree.nodes[centre];
        // Two sides at the same end would add up to about 2 or -2 and fail the test below. With
        // the centre at y 10 and radius 5, sides at 5 and 15 give -1 + 1 = 0.
        double offsets = 0; // the sides' y offsets, in radii: -1 and +1 add up to 0
        int sides = 0;
        for (std::size_t side : soma)
        {
            const Node& s = tree.nodes[side];
            // Scaled by the radius, so the test works in any unit. The radius is positive by now,
            // since raiseRadii has run, and the division below needs that.
            const double tolerance = somaSideTolerance * c.radius;
            if (side != centre && s.parent == centre && std::fabs(s.x - c.x) <= tolerance &&
                std::fabs(s.z - c.z) <= tolerance &&
                std::fabs(std::fabs(s.y - c.y) - c.radius) <= tolerance)
            {
                offsets += (s.y - c.y) / c.radius;
                ++sides;
            }
        }
        if (sides == 2 && std::fabs(offsets) < 1)
        {
            return centre;
        }
    }
    return std::nullopt;
}

void addNode(SweepPath& path, const Node& node, double radius, Warnings& warnings)
{
    const double values[4] = {node.x, node.y, node.z, radius};
    addPoint(path, values, 4, 0, node.line, warnings);
}

// A ball of the node's radius round it: rings along y whose radii follow the circle, its poles
// small flat caps.
SweepPath ball(const Node& centre, const std::string& name, Warnings& warnings)
{
    SweepPath path;
    path.name = name;
    const double pi = std::acos(-1.0);
    for (int k = 0; k < ballRings; ++k)
    {
        // The half step keeps rings off the poles, where the radius would be zero. With four rings
        // the first angle is 22.5 degrees: 0.924 radii below the centre in y and 0.383 radii wide.
        const double angle = pi * (k + 0.5) / ballRings;
        const double values[4] = {centre.x, centre.y - centre.radius * std::cos(angle), centre.z,
                                  centre.radius * std::sin(angle)};
        addPoint(path, values, 4, 0, centre.line, warnings);
    }
    return path;
}

bool startsSection(const Tree& tree, const Node& node)
{
    if (node.parent == Node::noParent)
    {
        return true;
    }
    const Node& parent = tree.nodes[node.parent];
    // The node is itself one of these children, so a count other than 1 means the parent branches.
    // A step between soma and neurite also starts a section, even without a branch.
    return parent.children.size() != 1 || parent.isSoma() != node.isSoma();
}

// The section that starts at the node, from its parent's point on: the parent's radius, but a
// neurite's own where the parent is the soma.
SweepPath section(const Tree& tree, std::size_t start, Warnings& warnings)
{
    SweepPath path;
    path.name = tree.name;
    const Node& first = tree.nodes[start];
    if (first.parent != Node::noParent)
    {
        const Node& parent = tree.nodes[first.parent];
        // A neurite of radius 0.5 on a soma of radius 8 thus starts at the soma point 0.5 wide,
        // instead of tapering down from 8.
        addNode(path, parent, parent.isSoma() && !first.isSoma() ? first.radius : parent.radius,
                warnings);
    }
    std::size_t at = start;
    for (;;)
    {
        const Node& node = tree.nodes[at];
        addNode(path, node, node.radius, warnings);
        // The branch point is added before the walk stops, and each child's section begins with it
        // again, so the sections meet there. The walk ends because cycles were refused.
        if (node.children.size() != 1 || startsSection(tree, tree.nodes[node.children.front()]))
        {
            break;
        }
        at = node.children.front();
    }
    // A lone root is an error, but a root with children may return a single point, which readSwc
    // drops.
    if (path.size() < 2 && first.children.empty())
    {
        throw InputError(tree.where(first) + ": a point joined to no other");
    }
    return path;
}

} // namespace

void readSwc(const std::string& text, const std::string& name, std::optional<float> minRadius,
             Warnings& warnings, const std::function<void(SweepPath&)>& each)
{
    Tree tree(text, name);
    // Must come before ballSoma, which divides by the radii.
    raiseRadii(tree, minRadius, warnings);
    const std::optional<std::size_t> soma = ballSoma(tree);
    std::size_t part = 0;
    const auto handOn = [&](SweepPath path)
    {
        // Numbered only as paths are handed on, so dropped ones leave no gap.
        path.part = part++;
        each(path);
    };
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
    {
        const Node& node = tree.nodes[i];
        if (soma && i == *soma)
        {
            handOn(ball(node, name, warnings));
        }
        // The ball stands for all the soma's points, so none starts a section. Neurites still do,
        // from the position of their soma parent.
        const bool inBall = soma && node.isSoma();
        if (!inBall && startsSection(tree, node))
        {
            SweepPath path = section(tree, i, warnings);
            // A root that branches at once: its sections start at its children.
            if (path.size() > 1)
            {
                handOn(std::move(path));
            }
        }
    }
    // Reached by a text of only blank and comment lines.
    if (part == 0)
    {
        throw InputError(name + ": no point to mesh");
    }
}
