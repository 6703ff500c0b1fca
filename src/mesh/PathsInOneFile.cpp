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

PathsInOneFile::PathsInOneFile(OutputFile& out, const Sweeping& sweeping, unsigned threads,
                               Warnings& warnings)
    : out(out), sweeping(sweeping),
      threads(threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency())),
      warnings(warnings)
{
}

void PathsInOneFile::add(SweepPath path)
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
    checkRulesForSeveralPaths(sweeping.rules);
    if (!out.canWriteAt())
    {
        throw UsageError("several paths cannot go into " + out.name() +
                         ", which is written straight into: their counts come at the end");
    }
    run = sweeping.tube.style.format->makeRunWriter(out, sweeping.tube.style);
    if (!run->namesFirst())
    {
        run->begin({});
        startThreads();
    }
}

void PathsInOneFile::startThreads()
{
    many = std::make_unique<ManyPaths>(out, *run, sweeping, threads, warnings);
}

void PathsInOneFile::handOn(SweepPath path)
{
    if (many)
    {
        many->add(std::move(path));
    }
    else
    {
        held.push_back(std::move(path));
    }
}

void PathsInOneFile::writeSingle()
{
    const SweepPath& path = *first;
    const PathRules& rules = sweeping.rules;
    // The places where the tube cuts itself are reported before OUT is replaced.
    sweepWhileFindingCuts(
        path, rules, warnings,
        [&] { writeTube(path, sweeping.contour, sweeping.contourRadius, sweeping.tube, out); });
}

void PathsInOneFile::finish()
{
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
