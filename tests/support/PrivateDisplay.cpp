// The test process's private Xvfb as a googletest environment, so it outlives every test.
#include "PrivateDisplay.h"

void PrivateDisplay::SetUp()
{
    const std::string error = server.start();
    ASSERT_TRUE(error.empty()) << error;
}

void PrivateDisplay::TearDown()
{
    server.stop();
}
