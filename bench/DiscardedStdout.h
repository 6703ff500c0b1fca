// Keeps the demo's console lines out of a benchmark's report while the measured code runs.
#pragma once

#include <iostream>
#include <streambuf>

// The text is still formatted, as in the demo; only the writing is skipped.
class DiscardedStdout
{
public:
    DiscardedStdout() : saved(std::cout.rdbuf(&sink)) {}
    DiscardedStdout(const DiscardedStdout&) = delete;
    DiscardedStdout& operator=(const DiscardedStdout&) = delete;
    ~DiscardedStdout() { std::cout.rdbuf(saved); }

private:
    struct Sink : std::streambuf
    {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };

    Sink sink;
    std::streambuf* saved;
};
