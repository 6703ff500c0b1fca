// The paths of a run as they are read: a run of one path writes it as it always did; from the
// second path on, each is a body of its own in the one file.
#pragma once

#include "mesh/ManyPaths.h"

#include <memory>
#include <optional>
#include <vector>

class OutputFile;

class PathsInOneFile
{
public:
    // `threads` 0: one a core.
    PathsInOneFile(OutputFile& out, const Sweeping& sweeping, unsigned threads, Warnings& warnings);

    // A prepared path. Throws UsageError at the second for options that take one path.
    void add(SweepPath path);
    // The run's path, once every one is read, if it had only one.
    const SweepPath* single() const { return several ? nullptr : &*first; }
    // Every body written; a format whose header names every body holds the paths until here.
    void finish();

private:
    void startSeveral();
    void handOn(SweepPath path);
    void startThreads();

    OutputFile& out;
    const Sweeping& sweeping;
    unsigned threads;
    Warnings& warnings;
    std::optional<SweepPath> first;
    bool several = false;
    std::unique_ptr<RunWriter> run;
    std::vector<SweepPath> held; // for a header that names every body
    std::unique_ptr<ManyPaths> many;
};
