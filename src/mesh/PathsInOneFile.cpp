// The first path waits for a second before anything is written, so a run of one path keeps its
// bytes.
#include "mesh/PathsInOneFile.h"

#include "mesh/CutSearch.h"
#include "mesh/Errors.h"
#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"
#include "mesh/SelfCuts.h"

#include <functional>
#include <thread>

// Holds back the first path until a second arrives or finish() is called, then takes one of two
// routes. A lone path is swept straight into the output; several go through a RunWriter and
// ManyPaths, either as they arrive or, for a header that needs every name, after being held until
// finish(). The output, sweeping and warnings are kept by reference and must outlive this object.
PathsInOneFile::PathsInOneFile(OutputFile& out, const Sweeping& sweeping, unsigned threads,
                               Warnings& warnings, ReadLines readLines)
    : out(out), sweeping(sweeping),
      threads(threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency())),
      warnings(warnings), readLines(std::move(readLines))
{
}

void PathsInOneFile::add(SweepPath path)
{
    take(std::move(path));
}

void PathsInOneFile::add(PathLines lines)
{
    take(std::move(lines));
}

void PathsInOneFile::take(Incoming path)
{
    if (!several && !first)
    {
        first = std::move(path);
        return;
    }
    if (!several)
    {
        several = true;
        startSeveral();
        handOn(std::move(*first));
        first.reset();
    }
    handOn(std::move(path));
}

void PathsInOneFile::startSeveral()
{
    // Checked before the run writer is made, while this class has written nothing to the output.
    checkRulesForSeveralPaths(sweeping.rules);
    if (!out.canWriteAt())
    {
        throw UsageError("several paths cannot go into " + out.name() +
                         ", which is written straight into: their counts come at the end");
    }
    run = sweeping.tube.style.format->makeRunWriter(out, sweeping.tube.style);
    // Otherwise many stays null, which is what makes handOn() put the paths into held.
    if (!run->namesFirst())
    {
        run->begin({});
        startThreads();
    }
}

void PathsInOneFile::startThreads()
{
    many = std::make_unique<ManyPaths>(out, *run, sweeping, threads, warnings, readLines);
}

void PathsInOneFile::handOn(Incoming path)
{
    if (many)
    {
        std::visit([&](auto& incoming) { many->add(std::move(incoming)); }, path);
    }
    else
    {
        // Lines are read at once here, on the caller's thread, since finish() needs the name and
        // part of each held path before any body starts.
        held.push_back(made(std::move(path)));
    }
}

SweepPath PathsInOneFile::made(Incoming path)
{
    if (PathLines* lines = std::get_if<PathLines>(&path))
    {
        return readLines(*lines, warnings);
    }
    return std::move(std::get<SweepPath>(path));
}

void PathsInOneFile::writeSingle()
{
    const SweepPath path = made(std::move(*first));
    const PathRules& rules = sweeping.rules;
    // The places where the tube cuts itself are reported before OUT is replaced.
    sweepWhileFindingCuts(
        path, rules, warnings,
        [&] { writeTube(path, sweeping.contour, sweeping.contourRadius, sweeping.tube, out); });
}

void PathsInOneFile::finish()
{
    // At least one path must have been added, as writeSingle() dereferences first.
    if (!several)
    {
        writeSingle();
        return;
    }
    if (!many)
    {
        std::vector<std::string> names;
        for (const SweepPath& path : held)
        {
            names.push_back(bodyName(path.name, path.part));
        }
        // The names go in the order of held, the same order the paths are then added in.
        run->begin(names);
        startThreads();
        for (SweepPath& path : held)
        {
            many->add(std::move(path));
        }
        held.clear();
    }
    many->finish();
    run->end();
}
