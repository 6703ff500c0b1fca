// The demo's window after the start-up's probe: buffers and shader programs ready to draw with.
#pragma once

#include "AppWindow.h"
#include "PipeColour.h"
#include "StdoutCapture.h"

// The three lines of a probe that finds everything, as Mesa's llvmpipe does.
extern const char* const everythingSupported;

// The window's state of AppWindowTest, then probeCapabilities as the start-up runs it, which
// must find everything the pipe needs.
class LitPipeWindowTest : public AppWindowTest
{
protected:
    void SetUp() override;
};

// The pipe over the first contourCount spiral points, uploaded, with the animation paused.
void showPipeOf(int contourCount);
