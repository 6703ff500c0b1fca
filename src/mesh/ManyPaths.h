// Several paths into one mesh file: each swept on a thread of a pool into a part held in memory,
// the parts copied into OUT in input order, so the file is the same for any number of threads.
#pragma once

#include "mesh/MeshWriter.h"
#include "mesh/PathChecks.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeMesh.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Warnings;

// How every path of the run is swept.
struct Sweeping
{
    std::vector<Vector3> contour;
    float contourRadius;
    TubeOptions tube;
    PathRules rules;
    std::string out; // OUT, as messages name it
};

class ManyPaths
{
public:
    // begin() on `run` is the caller's, before the first add().
    ManyPaths(RunWriter& run, const Sweeping& sweeping, unsigned threads, Warnings& warnings);
    // Stops the threads; a run that did not finish() leaves OUT as the caller has it.
    ~ManyPaths();
    ManyPaths(const ManyPaths&) = delete;
    ManyPaths& operator=(const ManyPaths&) = delete;

    // A prepared path, swept as soon as a thread is free. While as many paths as twice the
    // threads are in flight, the oldest is copied into OUT first: memory holds only those.
    void add(SweepPath path);
    // Every path copied, in order; then end() on `run` is the caller's.
    void finish();

private:
    struct Job;
    class Part;

    void work();
    void sweep(Job& job);
    // The oldest job's part into OUT, block by block as its thread makes them.
    void copyOldest();

    RunWriter& run;
    const Sweeping& sweeping;
    TubeOptions bodyOptions; // the sweeping's, with no progress bar: many tubes at once
    Warnings& warnings;
    std::size_t inFlightMost;
    std::mutex mutex;
    // Each wakes only those that wait for it: threads for a path, the copying for the oldest
    // job to move on, threads whose part is full for room.
    std::condition_variable pathWaiting;
    std::condition_variable oldestMoved;
    std::condition_variable roomMade;
    std::deque<std::unique_ptr<Job>> inFlight;
    std::deque<Job*> waiting; // of those, the ones no thread took yet
    bool stopping = false;
    std::vector<std::thread> pool;
};
