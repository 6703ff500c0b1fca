// A SIGBUS in a mapping of a pending file, where the file system could not make a page (full, or
// over a limit), ends the run as a write that failed: status 1, its message, the temporary file
// removed. Anywhere else a SIGBUS stays a fault of the program, whose default action ends it.
#include "mesh/PendingFile.h"

#include "TemporaryFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

enum class Watch
{
    none,
    watched,
    unwatched
};

// A pending file of one page mapped over two: storing into the second, past the file's end,
// raises SIGBUS as a page that a full file system cannot make does.
[[noreturn]] void storePastTheEnd(std::string name, Watch watch)
{
    int slot = -1;
    const int fd = createPending(name, slot);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(page)) != 0)
    {
        std::_Exit(3);
    }
    void* mapped = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
    {
        std::_Exit(3);
    }
    char* const start = static_cast<char*>(mapped);
    startWatchingMappings("tubesweep-mesh: cannot write out.stl: No space left on device\n");
    if (watch != Watch::none)
    {
        watchMapping(start, 2 * page);
    }
    if (watch == Watch::unwatched)
    {
        unwatchMapping(start);
    }
    start[page] = 1;
    std::_Exit(4);
}

TEST(PendingFileMappings, ASigbusInAWatchedMappingIsAFailedWriteAndElsewhereAFault)
{
    for (Watch watch : {Watch::watched, Watch::unwatched, Watch::none})
    {
        const TemporaryFolder folder("tubesweep-mesh-test");
        const std::string name = (folder.path() / ".out.stl.XXXXXX").string();
        if (watch == Watch::watched)
        {
            EXPECT_EXIT(storePastTheEnd(name, watch), testing::ExitedWithCode(1),
                        "^tubesweep-mesh: cannot write out.stl: No space left on device\n$");
            EXPECT_TRUE(fs::is_empty(folder.path())) << "the temporary file stayed";
        }
        else
        {
            EXPECT_EXIT(storePastTheEnd(name, watch), testing::KilledBySignal(SIGBUS), "");
        }
    }
}

} // namespace
