// Counts the frames the X server puts into a window, seen through the DAMAGE extension.
#pragma once

struct _XDisplay; // Xlib's header stays out: its macros (None, Bool) break googletest's

class WindowFrames
{
public:
    // Watches window (an X Window) from display, the test's own connection; throws when the
    // server has no DAMAGE extension.
    WindowFrames(_XDisplay* display, unsigned long window);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // Forgets what was counted: the frames counted from here on were put after the server had
    // handled every request this connection sent before the call, input included.
    void restart();
    // Frames put since restart: drawings that covered the whole window, as a buffer swap does.
    int count();

private:
    _XDisplay* display;
    unsigned long window;
    int opcode = 0;      // the extension's requests
    int notifyEvent = 0; // the event type of its one event
    unsigned long damage = 0;
    int counted = 0;
};
