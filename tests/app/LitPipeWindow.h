// The demo's window after the start-up's probe: buffers and shader programs ready to draw with.
#pragma once

#include "AppWindow.h"
#include "PipeColour.h"

#include <iostream>
#include <sstream>
#include <string>

// Redirects std::cout for as long as it lives, so a failed assertion cannot leave it redirected.
class StdoutCapture
{
public:
    StdoutCapture() : original(std::cout.rdbuf(captured.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(original); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* original;
};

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
