// The demo's window for the programs that call its callbacks themselves: tests and benchmarks.
#pragma once

// The scene, the window and the fixed GL state as the demo's main sets them up before its
// probe: initSharedMem, initGLUT with programName alone on the command line, initGL. The event
// loop is never entered. Returns the window id.
int openDemoWindow(const char* programName);

// freeglut shows a new window only from its event processing: processes its events until the
// current window is on the screen, for ten seconds at most. False when it never appeared.
bool waitUntilDemoWindowShown();
