// The sweep at the demo's size: the whole pipe at once, a whole growth cycle, and single steps.
#include "DemoScene.h"
#include "app/AppState.h"
#include "geometry/Pipe.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <malloc.h>

namespace
{

constexpr int spiralPoints = 300;
constexpr int glibcDefaultTrimThreshold = 128 * 1024;

// A pipe built where there was none needs memory the kernel has to hand out, page by page.
void wholeSweepIntoFreshMemory(benchmark::State& state)
{
    benchscene::initDemoScene();
    Pipe pipe;
    for (auto _ : state)
    {
        pipe = Pipe();
        malloc_trim(0);
        const auto start = std::chrono::steady_clock::now();
        pipe.set(app::path, app::circle);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(wholeSweepIntoFreshMemory)->Name("sweep/set, fresh memory")->UseManualTime();

// Regenerating over the previous sweep, with glibc's trim threshold at either end: at 0 the heap
// gives every freed byte at its top back to the kernel at once, at its maximum never. Whatever a
// sweep frees before it allocates again shows as the difference between the two.
void wholeSweepOverThePrevious(benchmark::State& state, int trimThreshold)
{
    benchscene::initDemoScene();
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    Pipe pipe;
    for (auto _ : state)
    {
        pipe.set(app::path, app::circle);
        benchmark::ClobberMemory();
    }
    mallopt(M_TRIM_THRESHOLD, glibcDefaultTrimThreshold);
}
BENCHMARK_CAPTURE(wholeSweepOverThePrevious, returned, 0)->Name("sweep/set, memory returned");
BENCHMARK_CAPTURE(wholeSweepOverThePrevious, kept, std::numeric_limits<int>::max())
    ->Name("sweep/set, kept memory");

void growthCycle(benchmark::State& state)
{
    benchscene::initDemoScene();
    for (auto _ : state)
    {
        benchscene::growDemoPipeTo(spiralPoints);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(growthCycle)->Name("sweep/growth cycle");

// One step onto a pipe of range(0) points. Each step needs that pipe afresh: it is restored by
// copy-assignment, which keeps the capacity a running demo has, and only the step is timed.
void growthStep(benchmark::State& state)
{
    benchscene::initDemoScene();
    const int points = static_cast<int>(state.range(0));
    benchscene::growDemoPipeTo(spiralPoints);
    Pipe pipe = app::pipe;
    benchscene::growDemoPipeTo(points);
    const Pipe before = app::pipe;
    for (auto _ : state)
    {
        pipe = before;
        const auto start = std::chrono::steady_clock::now();
        pipe.addPathPoint(app::path[points]);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(growthStep)->Name("sweep/addPathPoint onto")->Arg(3)->Arg(30)->Arg(299)->UseManualTime();

} // namespace
