// The demo's frame at its full length in each drawing mode, rasterised to the end by glFinish.
#include "DemoScene.h"
#include "DiscardedStdout.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace
{

constexpr int spiralPoints = 300;

// The animated frame that grows the pipe to its last ring: the largest the demo draws, with the
// growth step and the three uploads it makes. The pipe is restored before each frame, untimed.
void frame(benchmark::State& state, int drawMode)
{
    while (app::drawMode != drawMode)
        app::keyboardCB('d', 0, 0);
    app::animating = true;
    benchscene::growDemoPipeTo(spiralPoints - 1);
    const Pipe before = app::pipe;
    const int indexBefore = app::currIndex;
    DiscardedStdout quiet;
    for (auto _ : state)
    {
        app::pipe = before;
        app::currIndex = indexBefore;
        const auto start = std::chrono::steady_clock::now();
        app::displayCB();
        glFinish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
// Indexed by app::drawMode.
constexpr const char* drawModeNames[] = {"fill", "wireframe", "points"};

const bool registered = []
{
    for (int mode = 0; mode < 3; ++mode)
    {
        benchmark::RegisterBenchmark(
            (std::string("frame/displayCB ") + drawModeNames[mode]).c_str(), frame, mode)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
