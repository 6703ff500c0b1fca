// Several paths into one mesh file, each swept on a thread of a pool into a part of the file, in
// input order, so that the file is the same for any number of threads: where the format fixes a
// body's bytes by its layout, each part goes to its place in OUT as it fills; else the parts are
// held in memory and copied into OUT in turn.
#pragma once

#include "mesh/MeshWriter.h"
#include "mesh/PathChecks.h"
#include "mesh/PlacedWrites.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeMesh.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Warnings;

// A path handed on as read made ready to sweep, its warnings (those of reading it first) into
// the sink given.
using ReadLines = std::function<SweepPath(PathLines&, Warnings&)>;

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
    // begin() on `run`, into `out`, is the caller's, before the first add().
    ManyPaths(OutputFile& out, RunWriter& run, const Sweeping& sweeping, unsigned threads,
              Warnings& warnings, ReadLines readLines);
    // Stops the threads; a run that did not finish() leaves OUT as the caller has it.
    ~ManyPaths();
    ManyPaths(const ManyPaths&) = delete;
    ManyPaths& operator=(const ManyPaths&) = delete;

    // A prepared path, swept as soon as a thread is free. While two paths a thread, and some two
    // thousand points a thread, are in flight, the oldest is finished first: memory holds only
    // those.
    void add(SweepPath path);
    // A path's lines, read and made ready on the thread that sweeps it; its warnings are given
    // in turn, before its cut places'.
    void add(PathLines lines);
    // Every path written, in order; then end() on `run` is the caller's.
    void finish();

private:
    struct Job;
    class Part;

    void work();
    // The job in flight; a thread is woken for it once a batch's points wait.
    void start(std::unique_ptr<Job> job);
    void sweep(Job& job);
    // The job's layout, or with none that it has no body; then every job whose jobs before it
    // are laid out takes its place in OUT, admitted by the run, in input order.
    void laidOut(Job& job, const TubeLayout* layout);
    // The job's place once it comes; throws the run's refusal of its counts, or Stopped.
    PlacedPart& awaitPlace(Job& job);
    // A block of the job's placed part: held until its place comes, as far as a few blocks,
    // else written once it does.
    void placeBlock(Job& job, const char* data, std::size_t bytes);
    void putHeld(Job& job, PlacedPart& place);
    // Once its sweep is over: its held blocks written at its place, which must then be full.
    void finishPlacing(Job& job);
    void markDone(Job& job);
    // `step` on the job, its failure kept for the job; Stopped goes on.
    template <typename Step> void doing(Job& job, Step step);
    // The oldest job's cut places reported, its part copied into OUT where it is not placed, and
    // its body finished.
    void finishOldest();
    // Its part, held in memory, into OUT, block by block as its thread makes them.
    void copyParts(Job& job);
    // What the run adds after every body, once all are finished, placed by as many threads as
    // the file is quickest with, each a run of bodies.
    void placeTails();

    OutputFile& out;
    RunWriter& run;
    const bool placing; // each part written at its place as it fills
    const Sweeping& sweeping;
    TubeOptions bodyOptions; // the sweeping's, with no progress bar: many tubes at once
    Warnings& warnings;
    ReadLines readLines;
    const std::size_t jobsInFlightMost;
    const std::size_t pointsInFlightMost;
    std::size_t pointsInFlight = 0;
    std::size_t unannounced = 0; // points added since a thread was last woken for them
    std::mutex mutex;
    // Each wakes only those that wait for it: threads for a path, the finishing for the oldest
    // job to move on, threads whose part is full for room.
    std::condition_variable pathWaiting;
    std::condition_variable oldestMoved;
    std::condition_variable roomMade;
    std::deque<std::unique_ptr<Job>> inFlight;
    std::deque<Job*> waiting;    // of those, the ones no thread took yet
    Job* unplaced = nullptr;     // the first job in input order that has not passed
    std::uint64_t placedEnd = 0; // in OUT, of every place taken
    bool stopping = false;
    std::optional<PlacedWrites> placed; // before the pool, which puts blocks in it
    std::vector<std::thread> pool;
};
