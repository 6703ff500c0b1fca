// Draws the lit pipe from its buffers with the lit shader program.
#pragma once

#include "math/Matrices.h"

namespace app
{

// Draws the strip of updateVbo with program 2 under the mouse-controlled camera; draws
// nothing without shader programs or buffer objects.
void drawPipe();
// The camera under the mouse, as the model-view the path and the pipe are drawn with.
Matrix4 cameraModelView();
// True when every shader entry point drawPipe calls was loaded with its extension group.
bool pipeDrawingEntryPointsLoaded();

} // namespace app
