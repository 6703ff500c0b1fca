// The temporary file on Windows when a console stop removes it while the run still writes: the
// commit that may follow on the run's own thread fails, and OUT stays as it was.
#include "mesh/WindowsPendingFile.h"

#include "TemporaryFolder.h"
#include "mesh/Errors.h"
#include "mesh/OutputFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

std::size_t entries(const fs::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    {
        ++count;
    }
    return count;
}

TEST(WindowsPendingFile, ACommitAfterAConsoleStopFailsAndLeavesOutAsItWas)
{
    const TemporaryFolder folder("tubesweep-mesh-test");
    const fs::path out = folder.path() / "out.stl";
    std::ofstream(out, std::ios::binary) << "old";
    {
        OutputFile file(out.string());
        file.write("new");
        ASSERT_EQ(entries(folder.path()), 2u);
        // What the console's handler does before it ends the process.
        removeEveryPending();
        EXPECT_THROW(file.commit(), IoError);
    }
    std::ifstream kept(out, std::ios::binary);
    std::ostringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "old");
    EXPECT_EQ(entries(folder.path()), 1u);
}

} // namespace
