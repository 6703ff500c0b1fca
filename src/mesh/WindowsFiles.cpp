// The mesh tool's file calls on Windows: UTF-8 names as wide strings, the C runtime's descriptors
// for reading the path, handles for the mesh, FlushFileBuffers and MoveFileExW.
#include "mesh/Errors.h"
#include "mesh/PlatformFiles.h"
#include "mesh/WindowsPendingFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace
{

std::wstring wide(const std::string& text)
{
    const int length = static_cast<int>(text.size());
    std::wstring converted(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(),
                        static_cast<int>(converted.size()));
    return converted;
}

std::string utf8(const wchar_t* text, int length)
{
    std::string converted(
        WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, converted.data(),
                        static_cast<int>(converted.size()), nullptr, nullptr);
    return converted;
}

std::string utf8(const std::wstring& text)
{
    return utf8(text.data(), static_cast<int>(text.size()));
}

// The system's reason for `error`, on one line with no closing full stop, as strerror gives it.
std::string reason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string line =
        length > 0 ? utf8(text, static_cast<int>(length)) : "system error " + std::to_string(error);
    LocalFree(text);
    while (!line.empty() && std::strchr("\r\n .", line.back()))
    {
        line.pop_back();
    }
    return line;
}

[[noreturn]] void failOn(const std::string& out, DWORD error)
{
    throw IoError("cannot write " + out + ": " + reason(error));
}

HANDLE asHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Where the name starts: after the last separator, or after a drive ("C:name").
std::size_t nameStart(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string::npos)
    {
        return separator + 1;
    }
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// The folder as messages name it; a root keeps its separator.
std::string folderOf(const std::string& path)
{
    const std::size_t start = nameStart(path);
    if (start == 0)
    {
        return ".";
    }
    const bool root = start == 1 || (start == 3 && path[1] == ':') || path[start - 1] == ':';
    return path.substr(0, root ? start : start - 1);
}

// ".NAME.XXXXXX" beside NAME, its stem shortened where NAME is too long to take 8 more UTF-16
// units: a name holds 255.
std::wstring temporaryFor(const std::string& target)
{
    constexpr std::size_t added = 8; // the dot before, ".XXXXXX" after
    constexpr std::size_t longestName = 255;
    const std::size_t start = nameStart(target);
    std::wstring stem = wide(target.substr(start));
    if (stem.size() > longestName - added)
    {
        // Never between the two halves of a character beyond the first 65536.
        std::size_t cut = longestName - added;
        if (IS_LOW_SURROGATE(stem[cut]))
        {
            --cut;
        }
        stem.resize(cut);
    }
    return wide(target.substr(0, start)) + L"." + stem + L".XXXXXX";
}

// A device (NUL, a console) or a pipe at `name`, opened for writing; null for a file or no
// file; throws IoError for a folder.
HANDLE openUnlessFile(const std::wstring& name, const std::string& out)
{
    // Opened with no access, to be looked at only.
    const HANDLE existing =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
    {
        return nullptr;
    }
    const DWORD type = GetFileType(existing);
    BY_HANDLE_FILE_INFORMATION information;
    const bool folder = type == FILE_TYPE_DISK &&
                        GetFileInformationByHandle(existing, &information) &&
                        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(existing);
    if (folder)
    {
        throw IoError("cannot write " + out + ": " + std::strerror(EISDIR));
    }
    if (type == FILE_TYPE_DISK)
    {
        return nullptr;
    }
    const HANDLE device =
        CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE)
    {
        failOn(out, GetLastError());
    }
    return device;
}

} // namespace

namespace platformFiles
{

std::vector<std::string> arguments(int, char**)
{
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!given)
    {
        throw IoError("cannot read the command line: " + reason(GetLastError()));
    }
    std::vector<std::string> converted;
    for (int i = 0; i < count; ++i)
    {
        converted.push_back(utf8(given[i]));
    }
    LocalFree(given);
    return converted;
}

void prepareStandardStreams()
{
    // A closed standard input fails here and again, with its reason, when "-" is read.
    _setmode(standardInput, _O_BINARY);
}

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int openForReading(const std::string& name)
{
    return _wopen(wide(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void closeFile(int fd)
{
    _close(fd);
}

std::ptrdiff_t readSome(int fd, char* data, std::size_t bytes)
{
    return _read(fd, data, static_cast<unsigned>(bytes < INT_MAX ? bytes : INT_MAX));
}

std::string howOutIsReplaced()
{
    return R"(It replaces OUT only once
complete and flushed to disk (other hard links to OUT keep the old file). A device such as
NUL, or a pipe, is written straight into. Ctrl+C, Ctrl+Break and closing the console remove
the temporary file; a run ended from outside (Task Manager, TerminateProcess) or a crash
leaves it: remove it once no run writes OUT.)";
}

// Never made: placed bytes are written as any others.
struct Destination::Mapping
{
};

Destination::Destination(std::string out) : out(std::move(out)), target(this->out), handle(-1)
{
    if (const HANDLE device = openUnlessFile(wide(target), this->out))
    {
        handle = reinterpret_cast<std::intptr_t>(device);
        return;
    }
    std::wstring name = temporaryFor(target);
    const HANDLE created = createPending(name, pendingSlot);
    if (created == INVALID_HANDLE_VALUE)
    {
        const DWORD error = GetLastError();
        throw IoError("cannot create a file in " + folderOf(target) + ": " + reason(error));
    }
    handle = reinterpret_cast<std::intptr_t>(created);
    temporary = utf8(name);
}

Destination::~Destination()
{
    if (temporary.empty())
    {
        if (handle != -1)
        {
            CloseHandle(asHandle(handle));
        }
    }
    else if (!committed)
    {
        removePending(pendingSlot);
    }
}

void Destination::write(const char* data, std::size_t bytes)
{
    while (bytes > 0)
    {
        const DWORD part = bytes < MAXDWORD ? static_cast<DWORD>(bytes) : MAXDWORD;
        DWORD written = 0;
        if (!WriteFile(asHandle(handle), data, part, &written, nullptr))
        {
            failOn(out, GetLastError());
        }
        data += written;
        bytes -= written;
    }
}

void Destination::writeAt(std::uint64_t offset, const char* data, std::size_t bytes)
{
    const HANDLE file = asHandle(handle);
    while (bytes > 0)
    {
        const DWORD part = bytes < MAXDWORD ? static_cast<DWORD>(bytes) : MAXDWORD;
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(file, data, part, &written, &at))
        {
            failOn(out, GetLastError());
        }
        data += written;
        bytes -= written;
        offset += written;
    }
    // A positioned write moves a synchronous handle's file pointer; later writes go to the end.
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END))
    {
        failOn(out, GetLastError());
    }
}

void Destination::startPlacing() {}

unsigned Destination::placingThreads() const
{
    return 1;
}

void Destination::place(std::uint64_t offset, const char* data, std::size_t bytes)
{
    writeAt(offset, data, bytes);
}

void Destination::finishPlacing(std::uint64_t end)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(end);
    if (!SetFilePointerEx(asHandle(handle), at, nullptr, FILE_BEGIN))
    {
        failOn(out, GetLastError());
    }
}

void Destination::commit()
{
    const HANDLE file = asHandle(handle);
    // A device or a pipe has no disk to flush to: a pipe's would wait for its reader.
    if (!temporary.empty() && !FlushFileBuffers(file))
    {
        failOn(out, GetLastError());
    }
    handle = -1;
    if (!(temporary.empty() ? CloseHandle(file) : closePending(pendingSlot)))
    {
        failOn(out, GetLastError());
    }
    if (!temporary.empty() && !movePending(pendingSlot, wide(target)))
    {
        failOn(out, GetLastError());
    }
    committed = true;
}

} // namespace platformFiles
