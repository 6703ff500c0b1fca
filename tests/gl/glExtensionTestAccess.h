// Builds registries over the fake window system; the product reaches one only through getInstance.
#pragma once

#include "gl/glExtension.h"

#include <memory>

class glExtensionTestAccess
{
public:
    static std::unique_ptr<glExtension> create()
    {
        return std::unique_ptr<glExtension>(new glExtension);
    }
};
