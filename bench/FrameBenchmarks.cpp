// The demo's frame at its full length in each drawing mode, rasterised to the end by glFinish,
// and two parts of it: the frame without its growth step and uploads, and presenting alone.
#include "DemoScene.h"
#include "DiscardedStdout.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/PipeBuffers.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace
{

constexpr int spiralPoints = 300;

// The animated frame that grows the pipe to its last ring: the largest the demo draws, with the
// growth step and the three uploads it makes. The pipe is restored before each frame, untimed.
// The way a user gets there, so the GL state is the demo's own.
void selectDrawMode(int drawMode)
{
    while (app::drawMode != drawMode)
    {
        app::keyboardCB('d', 0, 0);
    }
}

void frame(benchmark::State& state, int drawMode)
{
    selectDrawMode(drawMode);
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

// Paused, the frame only draws: the same 300 rings, no growth step and no uploads.
void pausedFrame(benchmark::State& state)
{
    selectDrawMode(0);
    benchscene::growDemoPipeTo(spiralPoints);
    DiscardedStdout quiet;
    app::updateVbo();
    app::animating = false;
    for (auto _ : state)
    {
        app::displayCB();
        glFinish();
    }
}
BENCHMARK(pausedFrame)->Name("frame/displayCB fill, paused")->Unit(benchmark::kMillisecond);

// What every frame costs before anything is drawn: clearing and presenting the window.
void clearAndSwap(benchmark::State& state)
{
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
}
BENCHMARK(clearAndSwap)->Name("frame/clear and swap")->Unit(benchmark::kMillisecond);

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
