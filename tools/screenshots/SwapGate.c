// Holds the demo at its buffer swaps from a chosen one on, so that ./scripts/screenshots takes
// each picture at a known frame: preloaded, it wraps glXSwapBuffers.
//
// TUBESWEEP_SWAP_GATE_AT=N: the first swap to hold at, counted from 0; every later one is held
// too. At each, once the server holds the frame, the gate writes the swap's number and a newline
// to the FIFO TUBESWEEP_SWAP_GATE_REACHED, then reads one line from TUBESWEEP_SWAP_GATE_RESUME:
// the name of an X event (KeyPress, ButtonRelease) that the script's input has sent. It returns
// once that event is queued, so freeglut handles the input before the next frame draws. At the
// end of RESUME it stops holding.
#define _GNU_SOURCE
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*SwapBuffers)(Display*, GLXDrawable);

// An event as the core protocol sends it, and as XInput 2 does, which freeglut uses for the
// mouse where the server offers it.
typedef struct
{
    const char* name;
    int coreType;
    int inputType;
} AwaitedEvent;

static const AwaitedEvent awaitedEvents[] = {
    {"KeyPress", KeyPress, XI_KeyPress},
    {"ButtonRelease", ButtonRelease, XI_ButtonRelease},
};

static unsigned long swapCount;
static FILE* reached;
static FILE* resume;
static int holding = 1;

static void stopHolding(const char* why)
{
    fprintf(stderr, "swap gate: %s; no longer holding\n", why);
    holding = 0;
}

static int openFifos(void)
{
    const char* reachedPath = getenv("TUBESWEEP_SWAP_GATE_REACHED");
    const char* resumePath = getenv("TUBESWEEP_SWAP_GATE_RESUME");
    if (reachedPath == NULL || resumePath == NULL)
    {
        stopHolding("TUBESWEEP_SWAP_GATE_REACHED or _RESUME is not set");
        return 0;
    }
    reached = fopen(reachedPath, "w");
    resume = fopen(resumePath, "r");
    if (reached == NULL || resume == NULL)
    {
        stopHolding("cannot open its FIFOs");
        return 0;
    }
    return 1;
}

static int inputOpcode = -1;

static Bool isAwaited(Display* display, XEvent* event, XPointer awaited)
{
    (void)display;
    const AwaitedEvent* wanted = (const AwaitedEvent*)awaited;
    if (event->type == GenericEvent)
    {
        return event->xcookie.extension == inputOpcode &&
               event->xcookie.evtype == wanted->inputType;
    }
    return event->type == wanted->coreType;
}

// Blocks until the event named by the script's next line is in the queue, without taking it.
static void awaitInput(Display* display)
{
    char line[64];
    if (fgets(line, sizeof line, resume) == NULL)
    {
        holding = 0;
        return;
    }
    line[strcspn(line, "\n")] = '\0';
    for (size_t i = 0; i < sizeof awaitedEvents / sizeof awaitedEvents[0]; ++i)
    {
        if (strcmp(line, awaitedEvents[i].name) == 0)
        {
            XEvent event;
            XPeekIfEvent(display, &event, isAwaited, (XPointer)&awaitedEvents[i]);
            return;
        }
    }
    stopHolding("an event it does not know");
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static SwapBuffers realSwap;
    static long firstHeld = -1;
    if (realSwap == NULL)
    {
        // POSIX's way to turn dlsym's object pointer into a function pointer.
        *(void**)&realSwap = dlsym(RTLD_NEXT, "glXSwapBuffers");
        const char* at = getenv("TUBESWEEP_SWAP_GATE_AT");
        firstHeld = at != NULL ? strtol(at, NULL, 10) : -1;
    }
    realSwap(display, drawable);
    if (!holding || firstHeld < 0 || swapCount++ < (unsigned long)firstHeld)
    {
        return;
    }
    if (reached == NULL)
    {
        if (!openFifos())
        {
            return;
        }
        int firstEvent = 0;
        int firstError = 0;
        XQueryExtension(display, "XInputExtension", &inputOpcode, &firstEvent, &firstError);
    }
    // The picture is taken from another connection: the server must have drawn this frame.
    XSync(display, False);
    fprintf(reached, "%lu\n", swapCount - 1);
    fflush(reached);
    awaitInput(display);
}
