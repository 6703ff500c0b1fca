// The console handler that removes the temporary file when Ctrl+C, Ctrl+Break or closing the
// console ends the run, and then ends it with the status Windows gives such a run. A Ctrl+C the
// caller chose to ignore (SetConsoleCtrlHandler(NULL, TRUE), which children inherit) reaches no
// handler, so it stays ignored. Left alone, as on POSIX: TerminateProcess from outside, which no
// handler sees, and crashes; their leftover is a file named as --help describes.
#include "mesh/WindowsPendingFile.h"

#include <random>

namespace
{

// STATUS_CONTROL_C_EXIT, which the C headers do not all declare.
constexpr UINT consoleStopStatus = 0xC000013A;

SRWLOCK pendingLock = SRWLOCK_INIT;
struct Pending
{
    std::wstring name; // empty when the slot is free
    // Open until closePending: a file is only gone once no handle holds it.
    HANDLE handle = INVALID_HANDLE_VALUE;
};
Pending pending[pendingSlots];
bool handlerAdded = false;

class Locked
{
public:
    Locked() { AcquireSRWLockExclusive(&pendingLock); }
    ~Locked() { ReleaseSRWLockExclusive(&pendingLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// The six X at the end of `name` replaced with letters and digits.
void fillIn(std::wstring& name, std::mt19937& random)
{
    static constexpr wchar_t characters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(characters) - 2);
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
    {
        name[i] = characters[pick(random)];
    }
}

BOOL WINAPI endOnConsoleStop(DWORD)
{
    removeEveryPending();
    // Not ExitProcess: the run's own thread may hold a lock that exit handlers need, and the
    // system's own handler would end some runs with status 0.
    TerminateProcess(GetCurrentProcess(), consoleStopStatus);
    return TRUE;
}

} // namespace

HANDLE createPending(std::wstring& name, int& slot)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // As many names as mkstemp tries before it gives up.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        fillIn(name, random);
        const Locked locked;
        slot = 0;
        while (slot < pendingSlots && !pending[slot].name.empty())
        {
            ++slot;
        }
        if (slot == pendingSlots)
        {
            SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return INVALID_HANDLE_VALUE;
        }
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
        {
            pending[slot] = {name, file};
            if (!handlerAdded)
            {
                handlerAdded = SetConsoleCtrlHandler(endOnConsoleStop, TRUE) != 0;
            }
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
        {
            return INVALID_HANDLE_VALUE;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool closePending(int slot)
{
    const Locked locked;
    HANDLE& handle = pending[slot].handle;
    if (handle == INVALID_HANDLE_VALUE)
    {
        SetLastError(ERROR_OPERATION_ABORTED);
        return false;
    }
    const bool closed = CloseHandle(handle) != 0;
    handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool movePending(int slot, const std::wstring& to)
{
    const Locked locked;
    std::wstring& name = pending[slot].name;
    // Gone already: a console stop came first, and the run is ending.
    if (name.empty())
    {
        SetLastError(ERROR_OPERATION_ABORTED);
        return false;
    }
    if (!MoveFileExW(name.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        return false;
    }
    name.clear();
    return true;
}

void removePending(int slot)
{
    const Locked locked;
    Pending& file = pending[slot];
    if (file.handle != INVALID_HANDLE_VALUE)
    {
        CloseHandle(file.handle);
        file.handle = INVALID_HANDLE_VALUE;
    }
    if (!file.name.empty())
    {
        DeleteFileW(file.name.c_str());
        file.name.clear();
    }
}

void removeEveryPending()
{
    for (int slot = 0; slot < pendingSlots; ++slot)
    {
        removePending(slot);
    }
}
