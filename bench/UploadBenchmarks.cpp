// updateVbo at the demo's full length on the real Mesa context, beside the memory floor of the
// same bytes: one zeroed array filled from the rings and copied once.
#include "DemoScene.h"
#include "DiscardedStdout.h"
#include "app/AppState.h"
#include "app/PipeBuffers.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{

constexpr int rings = 300;

void updateVbo(benchmark::State& state)
{
    benchscene::growDemoPipeTo(rings);
    // At 300 rings updateVbo prints its timings.
    DiscardedStdout quiet;
    for (auto _ : state)
    {
        app::updateVbo();
        glFinish();
    }
}
BENCHMARK(updateVbo)->Name("upload/updateVbo")->Unit(benchmark::kMicrosecond);

// Positions then normals, ring after ring: the vertex buffer's layout.
void copyBlocks(float* out, const std::vector<std::vector<Vector3>>& blocks)
{
    for (const std::vector<Vector3>& block : blocks)
    {
        std::memcpy(out, block.data(), block.size() * sizeof(Vector3));
        out += 3 * block.size();
    }
}

void memoryFloor(benchmark::State& state)
{
    benchscene::growDemoPipeTo(rings);
    const auto& positions = app::pipe.getContours();
    const auto& normals = app::pipe.getNormals();
    const std::size_t floats = 6 * positions.size() * positions.front().size();
    // Stands for the driver's store, which exists before the upload.
    std::vector<float> store(floats);
    for (auto _ : state)
    {
        std::vector<float> array(floats);
        copyBlocks(array.data(), positions);
        copyBlocks(array.data() + floats / 2, normals);
        std::memcpy(store.data(), array.data(), floats * sizeof(float));
        benchmark::DoNotOptimize(store.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memoryFloor)->Name("upload/memory floor")->Unit(benchmark::kMicrosecond);

} // namespace
