// Test entry point for every binary that needs X: the private display lives for the whole run.
#include "PrivateDisplay.h"

PrivateDisplay* privateDisplay = nullptr;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    privateDisplay = new PrivateDisplay; // owned by googletest from here on
    testing::AddGlobalTestEnvironment(privateDisplay);
    return RUN_ALL_TESTS();
}
