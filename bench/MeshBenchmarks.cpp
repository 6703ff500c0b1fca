// tubesweep-mesh on a long helix, run as people run it: its time beside dd writing the same
// bytes to the same disk, and its peak memory at two path lengths.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Each point the tool holds: position in double, radius and the line it came from.
constexpr double pathBytesPerPoint = 3 * 8 + 4 + 8;

// The helix's length; the smoke test asks for a short one.
long helixPoints(long full)
{
    const char* asked = std::getenv("TUBESWEEP_MESH_BENCH_POINTS");
    return asked ? std::atol(asked) * full / 1000000 : full;
}

// On the disk the build lives on, as a user's files would be; not a memory-backed /tmp. Removed
// with everything in it when the program ends.
struct ScratchFolder
{
    fs::path path = fs::read_symlink("/proc/self/exe").parent_path() / "mesh-scratch";
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder() { fs::remove_all(path); }
};

const fs::path& scratch()
{
    static const ScratchFolder folder;
    return folder.path;
}

const fs::path& helixFile(long points)
{
    static std::vector<std::pair<long, fs::path>> made;
    for (const auto& [count, path] : made)
    {
        if (count == points)
        {
            return path;
        }
    }
    const fs::path path = scratch() / ("helix-" + std::to_string(points) + ".txt");
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (long i = 0; i < points; ++i)
    {
        // A pitch of 0.5 over a tube 0.4 wide: the turns never touch, so the tube is sound.
        std::fprintf(file, "%.9g %.9g %.9g\n", 5 * std::cos(0.05 * i), 5 * std::sin(0.05 * i),
                     0.004 * i);
    }
    std::fclose(file);
    made.emplace_back(points, path);
    return made.back().second;
}

struct ChildRun
{
    double seconds = 0;
    double peakBytes = 0;
    bool ok = false;
};

ChildRun runChild(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakBytes = double(usage.ru_maxrss) * 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

ChildRun sweepHelix(long points, const fs::path& out)
{
    return runChild({TUBESWEEP_MESH_PROGRAM, "--sides", "16", "--radius", "0.2", "-o", out.string(),
                     helixFile(points).string()});
}

void helixToBinaryStl(benchmark::State& state)
{
    const long points = helixPoints(1000000);
    const fs::path out = scratch() / "helix.stl";
    for (auto _ : state)
    {
        const ChildRun run = sweepHelix(points, out);
        if (!run.ok)
        {
            state.SkipWithError("tubesweep-mesh failed");
        }
        state.SetIterationTime(run.seconds);
        fs::remove(out);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(helixToBinaryStl)
    ->Name("mesh/helix to binary STL")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same bytes as the tool's STL (84 + 50 a triangle), written and flushed to disk by dd.
void ddFloor(benchmark::State& state)
{
    const long points = helixPoints(1000000);
    const long bytes = 84 + 50 * (2 * 16 * (points - 1) + 2 * 16);
    const fs::path out = scratch() / "dd.out";
    for (auto _ : state)
    {
        const ChildRun run = runChild({"/bin/dd", "if=/dev/zero", "of=" + out.string(), "bs=4M",
                                       "count=" + std::to_string(bytes), "iflag=count_bytes",
                                       "conv=fdatasync", "status=none"});
        if (!run.ok)
        {
            state.SkipWithError("dd failed");
        }
        state.SetIterationTime(run.seconds);
        fs::remove(out);
    }
}
BENCHMARK(ddFloor)->Name("mesh/dd floor")->UseManualTime()->Unit(benchmark::kMillisecond);

void peakMemory(benchmark::State& state)
{
    const long points = helixPoints(state.range(0));
    const fs::path out = scratch() / "memory.stl";
    double peak = 0;
    for (auto _ : state)
    {
        const ChildRun run = sweepHelix(points, out);
        if (!run.ok)
        {
            state.SkipWithError("tubesweep-mesh failed");
        }
        state.SetIterationTime(run.seconds);
        peak = run.peakBytes;
        fs::remove(out);
    }
    state.counters["peak_bytes"] = peak;
    state.counters["path_bytes"] = double(points) * pathBytesPerPoint;
}
BENCHMARK(peakMemory)
    ->Name("mesh/peak memory")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
