// A private Xvfb for one test process: no test ever uses a display the developer happens to have.
#pragma once

#include "XvfbServer.h"

#include <gtest/gtest.h>
#include <string>

class PrivateDisplay : public testing::Environment
{
public:
    // Starts Xvfb, waits until it accepts connections and points DISPLAY at it.
    void SetUp() override;
    // Ends that Xvfb.
    void TearDown() override;

    // ":N" of the running server.
    const std::string& name() const { return server.name(); }

private:
    XvfbServer server;
};

// The display of this test process, set up before the first test runs.
extern PrivateDisplay* privateDisplay;
