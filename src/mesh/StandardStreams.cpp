// The descriptor numbers 0 to 2 held by /dev/null where the caller closed them.
#include "mesh/StandardStreams.h"

#include "mesh/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

void holdStandardStreams()
{
    for (int number = STDIN_FILENO; number <= STDERR_FILENO; ++number)
    {
        if (::fcntl(number, F_GETFD) >= 0 || errno != EBADF)
        {
            continue;
        }
        // open takes the lowest free number, which is this one: those below are open by now.
        const int opened = ::open("/dev/null", number == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened < 0)
        {
            const int error = errno;
            throw IoError(std::string("cannot open /dev/null: ") + std::strerror(error));
        }
    }
}
