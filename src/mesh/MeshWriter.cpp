// The one message for a mesh too large for its format, and the one name of a body.
#include "mesh/MeshWriter.h"

#include "mesh/Errors.h"

void checkLimit(const FormatLimit& limit, std::uint64_t count, const std::string& out)
{
    if (count > limit.most)
    {
        throw FormatLimitError("cannot write " + out + ": " + limit.format + " holds at most " +
                               std::to_string(limit.most) + " " + limit.counted +
                               ", this mesh has " + std::to_string(count) + "; write " +
                               limit.instead);
    }
}

std::string bodyName(const std::string& pathName, std::size_t part)
{
    const std::string name = pathName == "--demo"    ? "demo"
                             : pathName == "<stdin>" ? "stdin"
                                                     : pathName.substr(pathName.rfind('/') + 1);
    return name + "#" + std::to_string(part);
}
