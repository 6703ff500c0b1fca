// Every signal whose default action ends the process, sent from outside or met by the run (a
// closed pipe, a file-size or CPU limit), removes the temporary file and then ends the process
// as the signal would have.
//
// Left alone: SIGKILL and SIGSTOP, which no handler sees; SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGSYS and SIGTRAP, which report a fault of the program itself (but for a SIGBUS in
// a mapping of a pending file, while one is watched). After such a fault
// memory may be corrupt, the stored name with it, and an unlink could remove another file;
// the sanitizers, debuggers and core dumps need those signals as they are. Their leftover is
// like SIGKILL's: a file named as --help describes.
#include "mesh/PendingFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

// The handler reads only these: fixed buffers and flags, set with the signals held.
struct Pending
{
    char name[4096];
    volatile std::sig_atomic_t set;
};
Pending pending[pendingSlots];

bool anyPending()
{
    for (const Pending& file : pending)
    {
        if (file.set)
        {
            return true;
        }
    }
    return false;
}

void removeEveryPending()
{
    for (Pending& file : pending)
    {
        if (file.set)
        {
            ::unlink(file.name);
        }
    }
}

extern "C" void removePendingAndDie(int signal)
{
    removeEveryPending();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The watched mappings, each a start and an end, 0 where free; read by the handler without a
// lock.
std::atomic<std::uintptr_t> mappedStarts[mappedRangesMost];
std::atomic<std::uintptr_t> mappedEnds[mappedRangesMost];
char failedPageMessage[4096 + 128];
std::size_t failedPageMessageBytes = 0;
struct sigaction busBefore;

extern "C" void failedPageOrFault(int signal, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (int range = 0; range < mappedRangesMost; ++range)
    {
        const std::uintptr_t start = mappedStarts[range].load();
        if (start != 0 && address >= start && address < mappedEnds[range].load())
        {
            removeEveryPending();
            ssize_t said = ::write(2, failedPageMessage, failedPageMessageBytes);
            (void)said;
            ::_exit(1);
        }
    }
    // The program's own fault: the store is made again, and meets what handled SIGBUS before.
    sigaction(signal, &busBefore, nullptr);
}

constexpr int stoppingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1,
    SIGUSR2,   SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The table, and the real-time signals, whose default also ends the process.
sigset_t stoppingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : stoppingSignals)
    {
        sigaddset(&set, number);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
    {
        sigaddset(&set, number);
    }
    return set;
}

class SignalsHeld
{
public:
    SignalsHeld()
    {
        const sigset_t held = stoppingSet();
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

// What each signal did before the file was pending, put back once it is not: a program that
// writes more than one file (the Python module's host) keeps its own handlers.
struct sigaction previousActions[NSIG];
bool replaced[NSIG];

// A signal the caller chose to ignore (as a shell does for background jobs) stays ignored.
void catchStoppingSignals()
{
    struct sigaction handling = {};
    handling.sa_handler = removePendingAndDie;
    handling.sa_mask = stoppingSet(); // one handler at a time: the first signal ends the run
    handling.sa_flags = SA_RESTART;
    for (int number = 1; number <= SIGRTMAX; ++number)
    {
        struct sigaction current = {};
        if (sigismember(&handling.sa_mask, number) == 1 &&
            sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
        {
            replaced[number] = sigaction(number, &handling, &previousActions[number]) == 0;
        }
    }
}

void restoreSignals()
{
    for (int number = 1; number < NSIG; ++number)
    {
        if (replaced[number])
        {
            sigaction(number, &previousActions[number], nullptr);
            replaced[number] = false;
        }
    }
}

} // namespace

int createPending(std::string& name, int& slot)
{
    if (name.size() >= sizeof pending[0].name)
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    const SignalsHeld held;
    slot = 0;
    while (slot < pendingSlots && pending[slot].set)
    {
        ++slot;
    }
    if (slot == pendingSlots)
    {
        errno = EMFILE;
        return -1;
    }
    // mkstemp opens with O_CREAT | O_EXCL: never an existing file, never through a link.
    const int fd = ::mkstemp(name.data());
    if (fd >= 0)
    {
        std::memcpy(pending[slot].name, name.c_str(), name.size() + 1);
        if (!anyPending())
        {
            catchStoppingSignals();
        }
        pending[slot].set = 1;
    }
    return fd;
}

namespace
{

void clear(int slot)
{
    pending[slot].set = 0;
    if (!anyPending())
    {
        restoreSignals();
    }
}

} // namespace

int renamePending(int slot, const std::string& to)
{
    const SignalsHeld held;
    const int renamed = std::rename(pending[slot].name, to.c_str());
    if (renamed == 0)
    {
        clear(slot);
    }
    return renamed;
}

void removePending(int slot)
{
    const SignalsHeld held;
    if (pending[slot].set)
    {
        ::unlink(pending[slot].name);
        clear(slot);
    }
}

void startWatchingMappings(const std::string& message)
{
    failedPageMessageBytes = std::min(message.size(), sizeof failedPageMessage);
    std::memcpy(failedPageMessage, message.data(), failedPageMessageBytes);
    struct sigaction handling = {};
    handling.sa_sigaction = failedPageOrFault;
    handling.sa_flags = SA_SIGINFO;
    sigemptyset(&handling.sa_mask);
    sigaction(SIGBUS, &handling, &busBefore);
}

void stopWatchingMappings()
{
    sigaction(SIGBUS, &busBefore, nullptr);
}

bool watchMapping(const char* start, std::size_t bytes)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    for (int range = 0; range < mappedRangesMost; ++range)
    {
        if (mappedStarts[range].load() == 0)
        {
            // The end first: the handler takes a range whose start it sees.
            mappedEnds[range].store(from + bytes);
            mappedStarts[range].store(from);
            return true;
        }
    }
    return false;
}

void unwatchMapping(const char* start)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    for (std::atomic<std::uintptr_t>& range : mappedStarts)
    {
        if (range.load() == from)
        {
            range.store(0);
            return;
        }
    }
}
