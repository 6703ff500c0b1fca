// Reads the program's output through pipes and sends it real X events through XTest.
#include "RunningProgram.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for the server to pass an event on, short enough to keep a test quick.
constexpr milliseconds pollInterval{10};
constexpr milliseconds dragStepPause{5};
constexpr int dragSteps = 10;

// Why three frames show every input: each input is synced, so the server has sent its event
// to the program before it reads the request that restarts the count, and each frame counted
// was put after that. The first may have been under way already. Mesa's software GLX puts a
// frame with XShmPutImage and then XSync, and a connection's events come before its later
// replies: the input is in the program's queue once that swap returns, and freeglut handles
// queued events before it draws again. wine reads window events on a connection apart from its
// GL's, which nothing orders; but the server writes out every connection's output before it
// waits for more requests, and the second swap was sent after the first one's reply came: when
// it returns, the input is on wine's event connection, read before the third frame is drawn.
constexpr int framesToShowInput = 3;

#ifdef TUBESWEEP_LAUNCHER
// A Windows program runs under wine, which titles the window with the Windows form of the path:
// wine's drive Z: is the root of the file system.
// Its C runtime ends each line with "\r\n" on a pipe, as on Windows.
const char* const launcher = TUBESWEEP_LAUNCHER;
std::string windowTitle(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}
constexpr bool linesEndInCarriageReturns = true;
#else
const char* const launcher = nullptr;
std::string windowTitle(const std::string& path)
{
    return path;
}
constexpr bool linesEndInCarriageReturns = false;
#endif

// The window can vanish between two requests when the program ends; that is no test failure.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

milliseconds remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return std::max(left, milliseconds{0});
}

// Reads what is there without blocking; false once the writer has closed its end.
bool drain(int fd, std::string& into)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
        {
            into.append(buffer, static_cast<size_t>(n));
        }
        else if (n == 0)
        {
            return false;
        }
        else
        {
            return errno == EAGAIN || errno == EINTR;
        }
    }
}

std::string windowName(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
    {
        return {};
    }
    std::string result = name;
    XFree(name);
    return result;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// One connection for the whole test process: Xvfb resets itself, refusing connections for a
// moment, whenever its last client leaves, which would happen between two tests otherwise.
Display* sharedDisplay()
{
    static Display* const display = []
    {
        XSetErrorHandler(ignoreXError);
        return XOpenDisplay(nullptr);
    }();
    return display;
}

Display* openedDisplay()
{
    Display* const display = sharedDisplay();
    if (display == nullptr)
    {
        throw std::runtime_error("cannot open the X display");
    }
    return display;
}

// Standard input from /dev/null, standard output and error through pipes.
ChildProcess::Options childOptions(const std::string& path, const RunningProgram::Options& options)
{
    ChildProcess::Options child;
    if (launcher != nullptr)
    {
        child.argv.push_back(launcher);
    }
    child.argv.push_back(path);
    child.argv.insert(child.argv.end(), options.arguments.begin(), options.arguments.end());
    child.environment = options.environment;
    child.removedEnvironment = options.removedEnvironment;
    child.streams = {ChildStream::toFile(STDIN_FILENO, "/dev/null"),
                     ChildStream::piped(STDOUT_FILENO), ChildStream::piped(STDERR_FILENO)};
    return child;
}

} // namespace

RunningProgram::RunningProgram(std::string programPath, const Options& options)
    : path(std::move(programPath)), display(openedDisplay()), child(childOptions(path, options))
{
    fcntl(child.pipe(STDOUT_FILENO), F_SETFL, O_NONBLOCK);
    fcntl(child.pipe(STDERR_FILENO), F_SETFL, O_NONBLOCK);
}

RunningProgram::RunningProgram(std::string programPath)
    : RunningProgram(std::move(programPath), Options{})
{
}

void RunningProgram::readOutput(Timeout timeout)
{
    const int outputFd = child.pipe(STDOUT_FILENO);
    const int errorFd = child.pipe(STDERR_FILENO);
    std::vector<pollfd> fds;
    for (int fd : {outputFd, errorFd})
    {
        if (fd >= 0)
        {
            fds.push_back({fd, POLLIN, 0});
        }
    }
    if (fds.empty())
    {
        std::this_thread::sleep_for(timeout);
        return;
    }
    if (poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0)
    {
        return;
    }

    if (errorFd >= 0 && !drain(errorFd, errorText))
    {
        child.closePipe(STDERR_FILENO);
    }
    if (outputFd >= 0 && !drain(outputFd, pendingOutput))
    {
        child.closePipe(STDOUT_FILENO);
    }
    for (size_t end; (end = pendingOutput.find('\n')) != std::string::npos;)
    {
        const bool carriageReturn =
            linesEndInCarriageReturns && end > 0 && pendingOutput[end - 1] == '\r';
        lines.push_back(pendingOutput.substr(0, carriageReturn ? end - 1 : end));
        pendingOutput.erase(0, end + 1);
    }
}

std::optional<std::string> RunningProgram::takeLine()
{
    if (linesTaken == lines.size())
    {
        return std::nullopt;
    }
    return lines[linesTaken++];
}

std::optional<std::string> RunningProgram::readLine(Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;)
    {
        if (auto line = takeLine())
        {
            return line;
        }
        if (child.pipe(STDOUT_FILENO) < 0 || remaining(deadline).count() == 0)
        {
            return std::nullopt;
        }
        readOutput(remaining(deadline));
    }
}

bool RunningProgram::waitForLine(const std::string& line, Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (auto next = readLine(remaining(deadline)))
    {
        if (*next == line)
        {
            return true;
        }
    }
    return false;
}

RunningProgram::WindowId RunningProgram::findWindow(Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    const std::string title = windowTitle(path);
    while (window == 0)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count && window == 0; ++i)
            {
                if (windowName(display, children[i]) == title && isViewable(display, children[i]))
                {
                    window = children[i];
                }
            }
            XFree(children);
        }
        if (window != 0)
        {
            frames = std::make_unique<WindowFrames>(display, window);
        }
        if (window != 0 || remaining(deadline).count() == 0)
        {
            break;
        }
        // Keeps the pipes flowing: a program blocked on a full pipe never maps its window.
        readOutput(pollInterval);
    }
    return window;
}

void RunningProgram::focus()
{
    XWarpPointer(display, None, window, 0, 0, 0, 0, 10, 10);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void RunningProgram::pressKey(KeySymbol key)
{
    KeySym lower = 0;
    KeySym upper = 0;
    XConvertCase(key, &lower, &upper);
    // XTest sends keycodes, not symbols: a capital is its letter's key with Shift held.
    const bool shifted = key == upper && lower != upper;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    if (shifted)
    {
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
    {
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XSync(display, False);
}

void RunningProgram::drag(int button, int fromX, int fromY, int toX, int toY)
{
    const auto moveTo = [this](int x, int y)
    {
        movePointer(x, y);
        std::this_thread::sleep_for(dragStepPause);
    };
    moveTo(fromX, fromY);
    pressButton(button);
    for (int step = 1; step <= dragSteps; ++step)
    {
        moveTo(fromX + (toX - fromX) * step / dragSteps, fromY + (toY - fromY) * step / dragSteps);
    }
    releaseButton(button);
}

void RunningProgram::movePointer(int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
}

void RunningProgram::pressButton(int button)
{
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, CurrentTime);
    XSync(display, False);
}

void RunningProgram::releaseButton(int button)
{
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(display, False);
}

void RunningProgram::resize(int width, int height)
{
    XResizeWindow(display, window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(display, False);
}

void RunningProgram::closeWindow()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

Screenshot RunningProgram::screenshot()
{
    return Screenshot::ofWindow(display, window);
}

Screenshot RunningProgram::waitForScreenshot(const std::function<bool(const Screenshot&)>& test,
                                             Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;)
    {
        Screenshot shot = screenshot();
        if ((!shot.empty() && test(shot)) || remaining(deadline).count() == 0)
        {
            return shot;
        }
        readOutput(pollInterval);
    }
}

Screenshot RunningProgram::waitForPictureAfterInput(Timeout timeout)
{
    return waitForFrames(framesToShowInput, timeout) ? screenshot() : Screenshot{};
}

bool RunningProgram::waitForFrames(int count, Timeout timeout)
{
    if (!frames)
    {
        return false; // no window found yet
    }
    const auto deadline = Clock::now() + timeout;
    frames->restart();
    while (frames->count() < count)
    {
        if (remaining(deadline).count() == 0)
        {
            return false;
        }
        readOutput(pollInterval);
    }
    return true;
}

ExitStatus RunningProgram::waitForExit(Timeout timeout)
{
    const auto deadline = Clock::now() + timeout;
    ExitStatus status;
    while (!(status = child.wait(Timeout{0})).ended)
    {
        if (remaining(deadline).count() == 0)
        {
            return status;
        }
        // Reading keeps a chatty program from blocking on a full pipe while it shuts down.
        readOutput(pollInterval);
    }
    // Whatever was written before the end is still in the pipes.
    while ((child.pipe(STDOUT_FILENO) >= 0 || child.pipe(STDERR_FILENO) >= 0) &&
           remaining(deadline).count() > 0)
    {
        readOutput(remaining(deadline));
    }
    return status;
}
