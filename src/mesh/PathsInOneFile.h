// The paths of a run as they are read: a run of one path writes it as it always did; from the
// second path on, each is a body of its own in the one file.
#pragma once

#include "mesh/ManyPaths.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class OutputFile;

class PathsInOneFile
{
public:
    // `threads` 0: one a core. `readLines` makes a path handed on unread ready to sweep, into
    // the warnings given, on any thread.
    PathsInOneFile(OutputFile& out, const Sweeping& sweeping, unsigned threads, Warnings& warnings,
                   ReadLines readLines = nullptr);

    // A prepared path, or one's lines, read where it is swept. Throws UsageError at the second
    // for options that take one path.
    void add(SweepPath path);
    void add(PathLines lines);
    // Once every path is added: a single path written straight into OUT, its cut places found
    // on a thread meanwhile; or every body written, where a format whose header names every
    // body has held the paths until here. OUT is the caller's to commit.
    void finish();

private:
    using Incoming = std::variant<SweepPath, PathLines>;

    void take(Incoming path);
    void startSeveral();
    void handOn(Incoming path);
    // The path, read here where it came as lines.
    SweepPath made(Incoming path);
    void startThreads();
    void writeSingle();

    OutputFile& out;
    const Sweeping& sweeping;
    unsigned threads;
    Warnings& warnings;
    ReadLines readLines;
    std::optional<Incoming> first;
    bool several = false;
    std::unique_ptr<RunWriter> run;
    std::vector<SweepPath> held; // for a header that names every body
    std::unique_ptr<ManyPaths> many;
};
