// Defines the entry-point pointers and loads the groups the registry lists.
#include "gl/glEntryPoints.h"

#include "gl/glExtension.h"
#include "gl/glPlatform.h"

#include <iterator>

#define ENTRY_POINT(extension, name, type) type p##name = nullptr;
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT

#ifdef _WIN32
PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB = nullptr;
#endif

namespace
{

struct EntryPoint
{
    const char* extension;
    const char* name;
    void (*store)(EntryPointAddress address);
};

constexpr EntryPoint entryPoints[] = {
#define ENTRY_POINT(extension, name, type)                                                         \
    {extension, #name,                                                                             \
     [](EntryPointAddress address) { p##name = reinterpret_cast<type>(address); }},
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT
};

#ifdef _WIN32
// With pwglGetExtensionsStringARB, 244 pointers.
static_assert(std::size(entryPoints) == 237 + 6, "the GL and WGL groups hold 243 entry points");
#else
static_assert(std::size(entryPoints) == 237, "the GL groups hold 237 entry points");
#endif

} // namespace

// Exact, case-sensitive names: a listed name in another case is supported but loads nothing.
// A name listed twice loads its group twice, with the same addresses.
void glExtension::getFunctionPointers() const
{
    for (const std::string& listed : extensions)
    {
        for (const EntryPoint& entryPoint : entryPoints)
        {
            if (listed == entryPoint.extension)
            {
                entryPoint.store(glPlatform::lookUpEntryPoint(entryPoint.name));
            }
        }
    }
}
