// Links to preloaded libraries in a folder that LD_PRELOAD can name.
#include "Preload.h"

#include "TemporaryFolder.h"

#include <filesystem>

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
    // A link to library under its own file name, made once.
    std::string linkTo(const fs::path& library) const
    {
        const fs::path link = folder.path() / library.filename();
        if (!fs::is_symlink(link))
        {
            fs::create_symlink(fs::absolute(library), link);
        }
        return link.string();
    }

private:
    static fs::path preloadableBase()
    {
        const fs::path base = fs::temp_directory_path();
        return preloadable(base.string()) ? base : fs::path("/tmp");
    }

    TemporaryFolder folder{"tubesweep-preload", preloadableBase()};
};

} // namespace

std::string preloadValue(const std::string& module)
{
    static const LinkFolder folder;
    const std::string runtime = TUBESWEEP_ASAN_PRELOAD;
    const std::string linkedModule = folder.linkTo(module);
    return runtime.empty() ? linkedModule : folder.linkTo(runtime) + ":" + linkedModule;
}
