// A path file's text read as the tool reads the file, for the tests of the reader.
#pragma once

#include "mesh/SweepPath.h"

#include <cstdio>
#include <string>
#include <unistd.h>

inline SweepPath readText(const std::string& text, Warnings& warnings,
                          const std::string& name = "path.txt", float radius = 0.5f)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    std::rewind(file);
    struct Closer
    {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{file};
    return readPath(::fileno(file), name, radius, warnings);
}
