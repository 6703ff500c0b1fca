// Captures what the code under test writes to std::cout.
#pragma once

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

// What an action prints.
template <typename Action> std::string capturedStdout(Action action)
{
    const StdoutCapture capture;
    action();
    return capture.text();
}
