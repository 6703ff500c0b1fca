// A private Xvfb for one test process: no test ever uses a display the developer happens to have.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

class PrivateDisplay : public testing::Environment
{
public:
    // Starts Xvfb, waits until it accepts connections and points DISPLAY at it.
    void SetUp() override;
    // Ends that Xvfb.
    void TearDown() override;

    // ":N" of the running server.
    const std::string& name() const { return displayName; }

private:
    pid_t serverPid = -1;
    std::string displayName;
};

// The display of this test process, set up before the first test runs.
extern PrivateDisplay* privateDisplay;
