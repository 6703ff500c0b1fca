// The registry made once per test suite, on the test window's real context.
#pragma once

#include "TestWindow.h"
#include "gl/glExtension.h"

#include <gtest/gtest.h>

class RegistryOnTestWindow : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        openTestWindow();
        glExtension::getInstance();
    }
    static void TearDownTestSuite() { closeTestWindow(); }
};
