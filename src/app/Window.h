// The demo's window, its fixed GL state and light, and the projection that follows its size.
#pragma once

namespace app
{

// Opens the screenWidth x screenHeight window titled argv[0] and registers every callback.
// Returns the window id.
int initGLUT(int argc, char** argv);
// The GL state that never changes, with the light where the GL has one; defined by the platform
// file (Platform.h).
void initGL();
void reshapeCB(int width, int height);
// Viewport and perspective projection from screenWidth and screenHeight.
void toPerspective();

} // namespace app
