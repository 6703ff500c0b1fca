// The demo's window, its fixed GL state and light, and the projection that follows its size.
#pragma once

namespace app
{

// Opens the screenWidth x screenHeight window titled argv[0] and registers every callback.
// Returns the window id.
int initGLUT(int argc, char** argv);
// The fixed GL state; ends with initLights.
void initGL();
// GL_LIGHT0: a white directional light from the viewer's side, fixed to the eye.
void initLights();
void reshapeCB(int width, int height);
// Viewport and perspective projection from screenWidth and screenHeight.
void toPerspective();

} // namespace app
