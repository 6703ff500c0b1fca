// Links to preloaded libraries in a folder that LD_PRELOAD can name.
#include "Preload.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace
{

namespace fs = std::filesystem;

bool preloadable(const std::string& path)
{
    return path.find_first_of(" :") == std::string::npos;
}

// A folder of its own for the test binary's links, removed with it.
class LinkFolder
{
public:
    LinkFolder()
    {
        std::string base = fs::temp_directory_path().string();
        if (!preloadable(base))
        {
            base = "/tmp";
        }
        std::string name = base + "/tubesweep-preload-XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
        {
            throw std::runtime_error("mkdtemp " + name + ": " + std::strerror(errno));
        }
        path = name;
    }
    ~LinkFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    LinkFolder(const LinkFolder&) = delete;
    LinkFolder& operator=(const LinkFolder&) = delete;

    // A link to library under its own file name, made once.
    std::string linkTo(const fs::path& library) const
    {
        const fs::path link = path / library.filename();
        if (!fs::is_symlink(link))
        {
            fs::create_symlink(fs::absolute(library), link);
        }
        return link.string();
    }

private:
    fs::path path;
};

} // namespace

std::string preloadValue(const std::string& module)
{
    static const LinkFolder folder;
    const std::string runtime = TUBESWEEP_ASAN_PRELOAD;
    const std::string linkedModule = folder.linkTo(module);
    return runtime.empty() ? linkedModule : folder.linkTo(runtime) + ":" + linkedModule;
}
