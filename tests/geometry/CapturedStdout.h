// Runs an action with std::cout redirected and returns what it printed.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

template <typename Action> std::string capturedStdout(Action action)
{
    std::ostringstream captured;
    std::streambuf* const original = std::cout.rdbuf(captured.rdbuf());
    action();
    std::cout.rdbuf(original);
    return captured.str();
}
