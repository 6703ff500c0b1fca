// Checks the pointers against a real context: the listed groups hold its addresses, no other does.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every entry point of a group in `listed` (exact names) holds the address the window system
// reports for it, and every other entry point is null.
testing::AssertionResult loadedExactlyTheListedGroups(const std::vector<std::string>& listed);
