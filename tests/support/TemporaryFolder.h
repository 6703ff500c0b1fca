// A folder of its own for a test, removed with everything in it.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

class TemporaryFolder
{
public:
    // A new folder named prefix plus a unique suffix, in base; throws when none can be made.
    explicit TemporaryFolder(const std::string& prefix, const std::filesystem::path& base =
                                                            std::filesystem::temp_directory_path())
    {
#ifdef _WIN32
        // No mkdtemp: random names until one is a folder no one had.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt)
        {
            const std::filesystem::path name = base / (prefix + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(name))
            {
                folder = name;
            }
        }
        if (folder.empty())
        {
            throw std::runtime_error("cannot make a folder in " + base.string());
        }
#else
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
        }
        folder = pattern;
#endif
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const
    {
        return folder;
    }

private:
    std::filesystem::path folder;
};
