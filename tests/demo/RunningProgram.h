// The real program run under the private display, read and driven from outside like a user.
#pragma once

#include "ChildProcess.h"
#include "Screenshot.h"
#include "WindowFrames.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class RunningProgram
{
public:
    using WindowId = unsigned long;  // an X Window
    using KeySymbol = unsigned long; // an X KeySym, such as XK_space from <X11/keysym.h>

    using Timeout = std::chrono::milliseconds;
    // Every wait ends on what it waits for; this only tells a hung program from a slow one. A
    // sanitized program among fifteen starting at once on a loaded machine took over 10 s to
    // show its first frame.
    static constexpr Timeout defaultTimeout{60000};

    struct Options
    {
        // Defaults of their own, so that a case may leave out whatever it does not change.
        std::vector<std::string> arguments{};
        std::vector<std::pair<std::string, std::string>> environment{}; // added to the test's own
        std::vector<std::string> removedEnvironment{}; // names taken out of the test's own
    };

    // Starts path with its standard output and error read through pipes, on $DISPLAY; built with
    // TUBESWEEP_LAUNCHER, that program (wine) starts path.
    RunningProgram(std::string path, const Options& options);
    // Not a default argument: the defaults inside Options are not usable in this class yet.
    explicit RunningProgram(std::string path);
    // Kills the program if it is still running.
    ~RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The next line of standard output not read yet; nothing on timeout or end of output.
    std::optional<std::string> readLine(Timeout timeout = defaultTimeout);
    // Reads lines up to and including the first one equal to line; false on timeout.
    bool waitForLine(const std::string& line, Timeout timeout = defaultTimeout);
    // Every line of standard output read so far, in order.
    const std::vector<std::string>& linesRead() const { return lines; }
    // Standard error as far as it has arrived.
    const std::string& errorOutput() const { return errorText; }

    // The program's top-level window, titled with its path (in its Windows form under wine), once
    // it is mapped; 0 on timeout.
    WindowId findWindow(Timeout timeout = defaultTimeout);
    // Gives the window the keyboard focus and puts the pointer over it.
    void focus();
    // Presses and releases the key; capital letters are sent with Shift held.
    void pressKey(KeySymbol key);
    // Presses button (as X numbers them: 1 left, 3 right) at window pixel from, moves in small
    // steps to to, releases it there.
    void drag(int button, int fromX, int fromY, int toX, int toY);
    // The pieces of a drag, for tests that compose their own input: the pointer to window pixel
    // (x, y), which may lie outside the window, and a button (1 to 5) pressed or released there.
    void movePointer(int x, int y);
    void pressButton(int button);
    void releaseButton(int button);
    void resize(int width, int height);
    // Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void closeWindow();

    Screenshot screenshot();
    // Screenshots until one passes test; the last one taken if none does before the timeout.
    Screenshot waitForScreenshot(const std::function<bool(const Screenshot&)>& test,
                                 Timeout timeout = defaultTimeout);

    // The picture once the program has drawn a frame after handling every input sent so far:
    // frames are counted as they reach the window. Empty if too few come before the timeout.
    Screenshot waitForPictureAfterInput(Timeout timeout = defaultTimeout);
    // Returns once the window has shown count more frames; false if fewer come before the
    // timeout.
    bool waitForFrames(int count, Timeout timeout = defaultTimeout);

    ExitStatus waitForExit(Timeout timeout = defaultTimeout);

    // For looking at the process from outside, such as its memory in /proc.
    pid_t processId() const { return child.id(); }

private:
    // Moves whatever output has arrived into the buffers, waiting at most timeout for some.
    void readOutput(Timeout timeout);
    std::optional<std::string> takeLine();

    std::string path;
    _XDisplay* display = nullptr;
    ChildProcess child;
    std::string pendingOutput; // bytes after the last complete line
    std::vector<std::string> lines;
    size_t linesTaken = 0;
    std::string errorText;

    WindowId window = 0;
    std::unique_ptr<WindowFrames> frames; // from the moment the window is found
};
