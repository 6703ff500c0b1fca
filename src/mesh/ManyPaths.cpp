// A thread takes the paths in input order, so the oldest path is always being swept or done:
// copying it never waits on a thread that waits for room, and a thread that waits for its turn
// to take a place waits only on threads that are sweeping.
#include "mesh/ManyPaths.h"

#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"
#include "mesh/SelfCuts.h"

#include <exception>
#include <optional>
#include <string>

namespace
{

// Blocks a part not yet being copied holds before its thread waits for its turn: a long path
// streams then as a single one does.
constexpr std::size_t heldBlocksMost = 2;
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
    std::size_t sequence = 0; // its place in input order
    SweepPath path;
    std::vector<CutPlace> places;
    bool placesFound = false;
    std::unique_ptr<MeshWriter> writer;
    std::optional<TubeLayout> layout; // once the sweep knows it, before its first block
    std::deque<std::string> blocks;
    bool copying = false;            // its turn: its thread never waits for room
    std::optional<PlacedPart> place; // where placed, once its turn came
    // Only the job whose turn comes is woken: a short path's sweep costs less than waking every
    // thread.
    std::condition_variable turnCame;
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
            {
                std::lock_guard<std::mutex> lock(run.mutex);
                if (run.stopping)
                {
                    throw Stopped();
                }
            }
            job.place->take(data, bytes);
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
                     Warnings& warnings)
    : out(out), run(run), placing(run.placesBodies()), sweeping(sweeping),
      bodyOptions(sweeping.tube), warnings(warnings), inFlightMost(2 * std::size_t(threads))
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
            job->turnCame.notify_all();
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
    job->sequence = added++;
    job->path = std::move(path);
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(job.get());
        if (!inFlight.empty())
        {
            inFlight.back()->next = job.get();
        }
        inFlight.push_back(std::move(job));
    }
    pathWaiting.notify_one();
    if (inFlight.size() >= inFlightMost)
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
    if (placing)
    {
        placed->finish();
        out.endPlacing(placedEnd);
    }
}

void ManyPaths::work()
{
    for (;;)
    {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            pathWaiting.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (stopping)
            {
                return;
            }
            job = waiting.front();
            waiting.pop_front();
        }
        try
        {
            sweep(*job);
        }
        catch (const Stopped&)
        {
            return;
        }
        catch (...)
        {
            std::lock_guard<std::mutex> lock(mutex);
            job->failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            job->done = true;
        }
        oldestMoved.notify_one();
    }
}

void ManyPaths::sweep(Job& job)
{
    // A job that ends before its place, or with no body, still passes its turn on.
    struct TurnPassed
    {
        ManyPaths& run;
        Job& job;
        ~TurnPassed()
        {
            if (run.placing && !job.place)
            {
                run.takePlace(job, nullptr);
            }
        }
    } turnPassed{*this, job};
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
                      takePlace(job, &shape.layout);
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
    if (placing)
    {
        job.place->checkFull();
    }
}

void ManyPaths::takePlace(Job& job, const TubeLayout* layout)
{
    std::unique_lock<std::mutex> lock(mutex);
    job.turnCame.wait(lock, [&] { return stopping || jobsPlaced == job.sequence; });
    if (stopping)
    {
        if (layout)
        {
            throw Stopped();
        }
        return;
    }
    std::uint64_t bytes = 0;
    std::exception_ptr refused;
    if (layout)
    {
        try
        {
            bytes = run.admit(*layout);
        }
        catch (...)
        {
            refused = std::current_exception();
        }
    }
    job.place.emplace(*placed, placedEnd, bytes);
    placedEnd += bytes;
    ++jobsPlaced;
    Job* const following = job.next;
    lock.unlock();
    if (following)
    {
        following->turnCame.notify_one();
    }
    if (refused)
    {
        std::rethrow_exception(refused);
    }
}

void ManyPaths::finishOldest()
{
    Job& job = *inFlight.front();
    {
        std::unique_lock<std::mutex> lock(mutex);
        job.copying = true;
        roomMade.notify_all();
        oldestMoved.wait(lock, [&] { return job.placesFound || job.done; });
    }
    if (job.placesFound)
    {
        reportCutPlaces(job.path, job.places, sweeping.rules, warnings);
    }
    if (placing)
    {
        std::unique_lock<std::mutex> lock(mutex);
        oldestMoved.wait(lock, [&] { return job.done; });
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
