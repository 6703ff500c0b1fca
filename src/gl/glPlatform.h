// The window system's side of the GL: implemented once per window system (glxPlatform.cpp).
#pragma once

// What the window system hands out for an entry point; cast to the entry point's type to call it.
using EntryPointAddress = void (*)();

namespace glPlatform
{
// Whether this thread has a current GL context: GL calls without one must not be made.
bool hasCurrentContext();

// The named entry point of the current context, or null when the window system has none.
EntryPointAddress lookUpEntryPoint(const char* name);

// The window system's own extension names, separated by spaces, or null when there are none
// (no current context, or a window system without such a string).
const char* windowSystemExtensions();
} // namespace glPlatform
