// tubesweep-mesh on a long helix and a random walk, run as people run them: each one's time
// beside dd writing the same bytes to the same disk and beside the tool before its joints were
// made sound (where the script built it), and the helix's peak memory at two lengths.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

// A path's length; the smoke test asks for a short one, each path shortened alike.
long pathPoints(long full)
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

// A path file of `points` points made once by `write(file, points)`, kept for the program's run.
template <typename Write> const fs::path& pathFile(const char* name, long points, Write write)
{
    static std::vector<std::pair<long, fs::path>> made;
    for (const auto& [count, path] : made)
    {
        if (count == points)
        {
            return path;
        }
    }
    const fs::path path = scratch() / (name + ("-" + std::to_string(points)) + ".txt");
    std::FILE* file = std::fopen(path.c_str(), "w");
    write(file, points);
    std::fclose(file);
    made.emplace_back(points, path);
    return made.back().second;
}

const fs::path& helixFile(long points)
{
    return pathFile("helix", points,
                    [](std::FILE* file, long count)
                    {
                        for (long i = 0; i < count; ++i)
                        {
                            // A pitch of 0.5 over a tube 0.4 wide: the turns never touch, so the
                            // tube is sound.
                            std::fprintf(file, "%.9g %.9g %.9g\n", 5 * std::cos(0.05 * i),
                                         5 * std::sin(0.05 * i), 0.004 * i);
                        }
                    });
}

// Steps of length 1 in directions uniform over the sphere, from a fixed seed; mt19937_64's
// numbers are the same everywhere, and are turned into directions without a library
// distribution, whose results may differ between standard libraries.
const fs::path& walkFile(long points)
{
    return pathFile("walk", points,
                    [](std::FILE* file, long count)
                    {
                        std::mt19937_64 random(20261221);
                        const auto uniform = [&] { return double(random() >> 11) * 0x1p-53; };
                        double x = 0, y = 0, z = 0;
                        for (long i = 0; i < count; ++i)
                        {
                            std::fprintf(file, "%.17g %.17g %.17g\n", x, y, z);
                            const double height = 2 * uniform() - 1;
                            const double angle = 2 * 3.14159265358979323846 * uniform();
                            const double across = std::sqrt(1 - height * height);
                            x += across * std::cos(angle);
                            y += across * std::sin(angle);
                            z += height;
                        }
                    });
}

// Where each run's standard error goes.
const fs::path& childMessages()
{
    static const fs::path path = scratch() / "messages.txt";
    return path;
}

struct ChildRun
{
    double seconds = 0;
    double peakBytes = 0;
    bool ok = false;
    std::string messages; // its standard error, where it failed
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
        // The walk's warnings are expected; a failure's message is kept for its error below.
        std::freopen(childMessages().c_str(), "w", stderr);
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
    if (!run.ok)
    {
        std::ifstream messages(childMessages());
        std::getline(messages, run.messages, '\0');
    }
    return run;
}

ChildRun sweepHelix(const char* program, long points, const fs::path& out)
{
    return runChild({program, "--sides", "16", "--radius", "0.2", "-o", out.string(),
                     helixFile(points).string()});
}

// Most of its sharp joints are balls and arcs, each of several rings; it cuts itself all over,
// so it warns about the first few places and counts the rest.
ChildRun sweepWalk(const char* program, long points, const fs::path& out)
{
    return runChild({program, "--radius", "0.3", "-o", out.string(), walkFile(points).string()});
}

void skipIfFailed(benchmark::State& state, const ChildRun& run)
{
    if (!run.ok)
    {
        state.SkipWithError(("tubesweep-mesh failed: " + run.messages).c_str());
    }
}

// A path the tool sweeps to binary STL: its sweep, and its full length (the smoke test asks for
// a shorter one).
struct StlCase
{
    ChildRun (*sweep)(const char* program, long points, const fs::path& out);
    long points;
};

const StlCase helixCase = {sweepHelix, 1000000};
const StlCase walkCase = {sweepWalk, 10000};

void toBinaryStlBy(benchmark::State& state, const char* program, const StlCase& subject)
{
    const long points = pathPoints(subject.points);
    const fs::path out = scratch() / "tube.stl";
    double bytes = 0;
    for (auto _ : state)
    {
        const ChildRun run = subject.sweep(program, points, out);
        skipIfFailed(state, run);
        state.SetIterationTime(run.seconds);
        bytes = run.ok ? double(fs::file_size(out)) : 0;
        fs::remove(out);
    }
    state.counters["points"] = double(points);
    state.counters["stl_bytes"] = bytes;
}

void toBinaryStl(benchmark::State& state, const StlCase& subject)
{
    toBinaryStlBy(state, TUBESWEEP_MESH_PROGRAM, subject);
}
BENCHMARK_CAPTURE(toBinaryStl, helix, helixCase)
    ->Name("mesh/helix to binary STL")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(toBinaryStl, walk, walkCase)
    ->Name("mesh/random walk to binary STL")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same paths through the tool as it was before its joints were made sound: the script
// builds it from the project's history and names it in TUBESWEEP_MESH_REFERENCE.
[[maybe_unused]] const bool referenceRegistered = []
{
    if (const char* reference = std::getenv("TUBESWEEP_MESH_REFERENCE"))
    {
        for (const auto& [name, subject] :
             {std::pair{"mesh/helix to binary STL, before the joints", &helixCase},
              std::pair{"mesh/random walk to binary STL, before the joints", &walkCase}})
        {
            benchmark::RegisterBenchmark(name, toBinaryStlBy, reference, *subject)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

// The tool's run on the path, made once, and the size of the STL it wrote.
struct MeasuredStl
{
    ChildRun run;
    std::uintmax_t bytes = 0;
};

const MeasuredStl& measuredStl(const StlCase& subject, long points)
{
    static std::vector<std::pair<const StlCase*, MeasuredStl>> measured;
    for (const auto& [which, stl] : measured)
    {
        if (which == &subject)
        {
            return stl;
        }
    }
    const fs::path out = scratch() / "measured.stl";
    MeasuredStl stl;
    stl.run = subject.sweep(TUBESWEEP_MESH_PROGRAM, points, out);
    stl.bytes = stl.run.ok ? fs::file_size(out) : 0;
    fs::remove(out);
    measured.emplace_back(&subject, stl);
    return measured.back().second;
}

// As many bytes as the tool's STL of the same path, written and flushed to disk by dd.
void ddFloor(benchmark::State& state, const StlCase& subject)
{
    const MeasuredStl& stl = measuredStl(subject, pathPoints(subject.points));
    if (!stl.run.ok)
    {
        skipIfFailed(state, stl.run);
        return;
    }
    const fs::path out = scratch() / "dd.out";
    for (auto _ : state)
    {
        const ChildRun run = runChild({"/bin/dd", "if=/dev/zero", "of=" + out.string(), "bs=4M",
                                       "count=" + std::to_string(stl.bytes), "iflag=count_bytes",
                                       "conv=fdatasync", "status=none"});
        if (!run.ok)
        {
            state.SkipWithError("dd failed");
        }
        state.SetIterationTime(run.seconds);
        fs::remove(out);
    }
}
BENCHMARK_CAPTURE(ddFloor, helix, helixCase)
    ->Name("mesh/dd floor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ddFloor, walk, walkCase)
    ->Name("mesh/random walk dd floor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void peakMemory(benchmark::State& state)
{
    const long points = pathPoints(state.range(0));
    const fs::path out = scratch() / "memory.stl";
    double peak = 0;
    for (auto _ : state)
    {
        const ChildRun run = sweepHelix(TUBESWEEP_MESH_PROGRAM, points, out);
        skipIfFailed(state, run);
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
