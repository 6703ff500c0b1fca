// A thread takes the paths in input order, so the oldest path is always being swept or done:
// copying it never waits on a thread that waits for room, and a place, which waits only for the
// layouts of the paths before it, never waits on a thread that waits for its own.
#include "mesh/ManyPaths.h"

#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"
#include "mesh/SelfCuts.h"
#include "mesh/Warnings.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace
{

// Blocks a part not yet being copied holds before its thread waits for its turn: a long path
// streams then as a single one does.
constexpr std::size_t heldBlocksMost = 2;
// Points of the paths a thread takes at once: a short path's sweep costs less than waking a
// thread for it. Twice as many a thread are in flight at most, or twice as many paths as
// threads where those are longer.
constexpr std::size_t batchPoints = 1000;
// Bytes of placed parts that wait at once for the file: a long path's few blocks, or a few
// hundred short ones.
constexpr std::size_t heldPlacedBytesMost = 4 * OutputFile::blockSize;

// The run stops: a thread's path is no longer wanted.
struct Stopped
{
};

// A writer the job keeps, so the run can read its counts once its sweep is over.
class BorrowedWriter : public MeshWriter
{
public:
    explicit BorrowedWriter(MeshWriter& writer) : writer(writer) {}
    // Both this and measure() have defaults in MeshWriter, so leaving either out would compile and
    // silently skip the measuring sweep.
    bool measuresFirst() const override { return writer.measuresFirst(); }
    void measure(const TubeRing& ring) override { writer.measure(ring); }
    void begin() override { writer.begin(); }
    void ring(std::uint64_t index, const TubeRing& ring, const RingNormals& normals) override
    {
        writer.ring(index, ring, normals);
    }
    void end() override { writer.end(); }

private:
    MeshWriter& writer;
};

} // namespace

struct ManyPaths::Job
{
    SweepPath path;
    // Lines to read into it, and the warnings of reading it and making it ready, held until its
    // turn.
    std::optional<PathLines> unread;
    Warnings held;
    std::size_t points = 0; // its weight in flight
    std::vector<CutPlace> places;
    bool placesFound = false;
    std::unique_ptr<MeshWriter> writer;
    std::optional<TubeLayout> layout; // once the sweep knows it, before its first block
    std::deque<std::string> blocks;
    bool copying = false; // its turn: its thread never waits for room
    // Where placed: laid out once it has no body or its layout was given (`layout`); then, once
    // the jobs before it are, its place, or the run's refusal of its counts.
    bool laidOut = false;
    std::optional<PlacedPart> place;
    std::exception_ptr refused;
    bool passed = false; // the jobs after it may take their places
    // Woken alone when its place comes: waking every thread costs more than a short sweep.
    std::condition_variable placeCame;
    Job* next = nullptr; // the job added after it, while it is in flight
    bool done = false;
    std::exception_ptr failure;
};

class ManyPaths::Part : public BlockSink
{
public:
    Part(ManyPaths& run, Job& job) : run(run), job(job) {}

    void take(const char* data, std::size_t bytes) override
    {
        if (run.placing)
        {
            run.placeBlock(job, data, bytes);
            return;
        }
        {
            std::unique_lock<std::mutex> lock(run.mutex);
            run.roomMade.wait(
                lock,
                [&] { return run.stopping || job.copying || job.blocks.size() < heldBlocksMost; });
            if (run.stopping)
            {
                throw Stopped();
            }
            job.blocks.emplace_back(data, bytes);
        }
        run.oldestMoved.notify_one();
    }

private:
    ManyPaths& run;
    Job& job;
};

ManyPaths::ManyPaths(OutputFile& out, RunWriter& run, const Sweeping& sweeping, unsigned threads,
                     Warnings& warnings, ReadLines readLines)
    : out(out), run(run), placing(run.placesBodies()), sweeping(sweeping),
      bodyOptions(sweeping.tube), warnings(warnings), readLines(std::move(readLines)),
      jobsInFlightMost(2 * std::size_t(threads)),
      pointsInFlightMost(2 * std::size_t(threads) * batchPoints)
{
    bodyOptions.progress = false;
    if (placing)
    {
        placedEnd = out.startPlacing();
        placed.emplace(out, heldPlacedBytesMost);
    }
    for (unsigned i = 0; i < threads; ++i)
    {
        pool.emplace_back([this] { work(); });
    }
}

ManyPaths::~ManyPaths()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        for (const std::unique_ptr<Job>& job : inFlight)
        {
            job->placeCame.notify_all();
        }
    }
    pathWaiting.notify_all();
    roomMade.notify_all();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
}

void ManyPaths::add(SweepPath path)
{
    auto job = std::make_unique<Job>();
    job->points = path.size();
    job->path = std::move(path);
    start(std::move(job));
}

void ManyPaths::add(PathLines lines)
{
    auto job = std::make_unique<Job>();
    job->points = lines.pointLines;
    job->unread = std::move(lines);
    start(std::move(job));
}

void ManyPaths::start(std::unique_ptr<Job> job)
{
    const std::size_t points = job->points;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(job.get());
        if (!inFlight.empty())
        {
            inFlight.back()->next = job.get();
        }
        if (!unplaced)
        {
            unplaced = job.get();
        }
        inFlight.push_back(std::move(job));
        unannounced += points;
        if (unannounced >= batchPoints)
        {
            unannounced = 0;
            wake = true;
        }
    }
    if (wake)
    {
        pathWaiting.notify_one();
    }
    pointsInFlight += points;
    while (inFlight.size() >= jobsInFlightMost && pointsInFlight >= pointsInFlightMost)
    {
        finishOldest();
    }
}

void ManyPaths::finish()
{
    while (!inFlight.empty())
    {
        finishOldest();
    }
    // The tails side by side where the file takes several writers at once; else in turn, as the
    // file's next block fills while the last is written.
    const bool tailsPlaced = placing && out.placingThreads() > 1;
    if (placing)
    {
        placed->finish();
        if (tailsPlaced)
        {
            placeTails();
        }
        out.endPlacing(placedEnd);
    }
    if (!tailsPlaced)
    {
        for (std::size_t body = 0; body < run.tailCount(); ++body)
        {
            run.writeTail(body, out);
        }
    }
}

void ManyPaths::placeTails()
{
    const std::size_t tails = run.tailCount();
    std::vector<std::uint64_t> offsets = {placedEnd};
    for (std::size_t body = 0; body < tails; ++body)
    {
        offsets.push_back(offsets.back() + run.tailBytes(body));
    }
    placedEnd = offsets.back();
    // A run of bodies a thread, each writing its own, as many threads as the file is quickest
    // with: making a tail costs less than writing it.
    const std::size_t runs = out.placingThreads();
    std::vector<std::exception_ptr> failures(runs);
    std::vector<std::thread> writers;
    for (std::size_t r = 0; r < runs; ++r)
    {
        writers.emplace_back(
            [&, r]
            {
                const std::size_t first = tails * r / runs, last = tails * (r + 1) / runs;
                try
                {
                    PlacedPart part(*placed, offsets[first], offsets[last] - offsets[first], true);
                    OutputFile chunk(out.name(), part);
                    for (std::size_t body = first; body < last; ++body)
                    {
                        run.writeTail(body, chunk);
                    }
                    chunk.commit();
                    part.checkFull();
                }
                catch (...)
                {
                    failures[r] = std::current_exception();
                }
            });
    }
    for (std::thread& writer : writers)
    {
        writer.join();
    }
    for (const std::exception_ptr& failure : failures)
    {
        if (failure)
        {
            std::rethrow_exception(failure);
        }
    }
}

void ManyPaths::work()
{
    std::vector<Job*> batch;
    for (;;)
    {
        batch.clear();
        bool more = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            pathWaiting.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (stopping)
            {
                return;
            }
            std::size_t points = 0;
            while (!waiting.empty() && points < batchPoints)
            {
                points += waiting.front()->points;
                batch.push_back(waiting.front());
                waiting.pop_front();
            }
            more = !waiting.empty();
        }
        if (more)
        {
            pathWaiting.notify_one();
        }
        try
        {
            // A placed body's blocks held until its place comes, which may wait on the batch's
            // own later sweeps, go out once every path of the batch is swept; a copied part is
            // done with its sweep, as the copying waits for it.
            for (Job* job : batch)
            {
                doing(*job, [&] { sweep(*job); });
                if (!placing)
                {
                    markDone(*job);
                }
            }
            for (Job* job : batch)
            {
                if (placing)
                {
                    if (!job->failure && job->layout)
                    {
                        doing(*job, [&] { finishPlacing(*job); });
                    }
                    markDone(*job);
                }
            }
        }
        catch (const Stopped&)
        {
            return;
        }
    }
}

void ManyPaths::markDone(Job& job)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        job.done = true;
    }
    oldestMoved.notify_one();
}

template <typename Step> void ManyPaths::doing(Job& job, Step step)
{
    try
    {
        step();
    }
    catch (const Stopped&)
    {
        throw;
    }
    catch (...)
    {
        std::lock_guard<std::mutex> lock(mutex);
        job.failure = std::current_exception();
    }
}

void ManyPaths::sweep(Job& job)
{
    // A job that ends before its layout, or with no body, lets the jobs after it be placed.
    struct WithoutBody
    {
        ManyPaths& run;
        Job& job;
        ~WithoutBody()
        {
            if (run.placing && !job.laidOut)
            {
                run.laidOut(job, nullptr);
            }
        }
    } withoutBody{*this, job};
    if (job.unread)
    {
        job.path = readLines(*job.unread, job.held);
        job.unread.reset();
    }
    const PathRules& rules = sweeping.rules;
    std::vector<CutPlace> places = findCutPlaces(job.path, rules.closed, rules.mitreLimit);
    const bool unwanted = rules.strict && !places.empty();
    {
        std::lock_guard<std::mutex> lock(mutex);
        job.places = std::move(places);
        job.placesFound = true;
    }
    oldestMoved.notify_one();
    if (unwanted)
    {
        return;
    }
    Part part(*this, job);
    OutputFile chunk(sweeping.out, part);
    sweepTube(job.path, sweeping.contour, sweeping.contourRadius, bodyOptions,
              sweeping.tube.style.format->vertexNormals,
              [&](const TubeShape& shape)
              {
                  job.writer = run.body(chunk, shape);
                  if (placing)
                  {
                      laidOut(job, &shape.layout);
                  }
                  else
                  {
                      {
                          std::lock_guard<std::mutex> lock(mutex);
                          job.layout = shape.layout;
                      }
                      oldestMoved.notify_one();
                  }
                  return std::make_unique<BorrowedWriter>(*job.writer);
              });
    chunk.commit();
}

void ManyPaths::placeBlock(Job& job, const char* data, std::size_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!job.passed && job.blocks.size() < heldBlocksMost)
        {
            job.blocks.emplace_back(data, bytes);
            return;
        }
    }
    PlacedPart& place = awaitPlace(job);
    putHeld(job, place);
    place.take(data, bytes);
}

void ManyPaths::putHeld(Job& job, PlacedPart& place)
{
    for (const std::string& block : job.blocks)
    {
        place.take(block.data(), block.size());
    }
    job.blocks.clear();
}

void ManyPaths::finishPlacing(Job& job)
{
    PlacedPart& place = awaitPlace(job);
    putHeld(job, place);
    place.checkFull();
}

PlacedPart& ManyPaths::awaitPlace(Job& job)
{
    std::unique_lock<std::mutex> lock(mutex);
    job.placeCame.wait(lock, [&] { return stopping || job.passed; });
    if (stopping)
    {
        throw Stopped();
    }
    if (job.refused)
    {
        std::rethrow_exception(job.refused);
    }
    return *job.place;
}

void ManyPaths::laidOut(Job& job, const TubeLayout* layout)
{
    std::lock_guard<std::mutex> lock(mutex);
    job.laidOut = true;
    if (layout)
    {
        job.layout = *layout;
    }
    // Places are taken in input order, as far as the jobs have their layouts.
    while (unplaced && unplaced->laidOut)
    {
        Job& first = *unplaced;
        if (first.layout)
        {
            try
            {
                const std::uint64_t bytes = run.admit(*first.layout);
                first.place.emplace(*placed, placedEnd, bytes);
                placedEnd += bytes;
            }
            catch (...)
            {
                first.refused = std::current_exception();
            }
        }
        first.passed = true;
        first.placeCame.notify_one();
        if (first.done)
        {
            oldestMoved.notify_one();
        }
        unplaced = first.next;
    }
}

void ManyPaths::finishOldest()
{
    Job& job = *inFlight.front();
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The oldest may be among the paths added since a thread was last woken.
        if (!waiting.empty() && waiting.front() == &job)
        {
            unannounced = 0;
            pathWaiting.notify_one();
        }
        job.copying = true;
        roomMade.notify_all();
        oldestMoved.wait(lock, [&] { return job.placesFound || job.done; });
    }
    // Its thread is past reading it by now.
    job.held.giveTo(warnings);
    if (job.placesFound)
    {
        reportCutPlaces(job.path, job.places, sweeping.rules, warnings, false);
    }
    if (placing)
    {
        // A job with no body may be done before the jobs before it are placed.
        std::unique_lock<std::mutex> lock(mutex);
        oldestMoved.wait(lock, [&] { return job.done && job.passed; });
    }
    else
    {
        copyParts(job);
    }
    if (job.failure)
    {
        std::rethrow_exception(job.failure);
    }
    run.finish(std::move(job.writer));
    pointsInFlight -= job.points;
    inFlight.pop_front();
}

void ManyPaths::copyParts(Job& job)
{
    std::optional<TubeLayout> layout;
    {
        std::unique_lock<std::mutex> lock(mutex);
        oldestMoved.wait(lock, [&] { return job.layout || job.done; });
        layout = job.layout;
    }
    if (layout)
    {
        run.admit(*layout);
    }
    for (;;)
    {
        std::string block;
        {
            std::unique_lock<std::mutex> lock(mutex);
            oldestMoved.wait(lock, [&] { return !job.blocks.empty() || job.done; });
            if (job.blocks.empty())
            {
                break;
            }
            block = std::move(job.blocks.front());
            job.blocks.pop_front();
        }
        roomMade.notify_all();
        run.copy(block);
    }
}
