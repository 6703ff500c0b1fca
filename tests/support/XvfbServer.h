// A private Xvfb for one process, without any test framework: tests and benchmarks share it.
#pragma once

#include "ChildProcess.h"

#include <optional>
#include <string>

class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { stop(); }

    // Starts Xvfb, waits until it accepts connections and points DISPLAY at it.
    // Returns what went wrong, or an empty string once the display is ready.
    std::string start();
    // Ends that Xvfb; harmless when it is not running.
    void stop();

    // ":N" of the running server.
    const std::string& name() const { return displayName; }

private:
    std::optional<ChildProcess> server;
    std::string displayName;
};
