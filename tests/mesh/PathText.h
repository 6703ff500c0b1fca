// A path file's text read as the tool reads the file, for the tests of the reader.
#pragma once

#include "TemporaryFolder.h"
#include "mesh/SweepPath.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

// The text goes through a file in a folder of its own: Windows' tmpfile() makes its files in
// one shared place under names that tests running side by side can both pick, and then fails.
inline SweepPath readText(const std::string& text, Warnings& warnings,
                          const std::string& name = "path.txt", float radius = 0.5f)
{
    const TemporaryFolder folder("tubesweep-path-text");
    const std::filesystem::path written = folder.path() / "path.txt";
    std::ofstream(written, std::ios::binary) << text;
    struct Closer
    {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{std::fopen(written.string().c_str(), "rb")};
    if (!closer.file)
    {
        throw std::runtime_error("cannot read back " + written.string());
    }
    return readPath(::fileno(closer.file), name, radius, warnings);
}
