// The pipe's vertex and index buffers, rebuilt on every animation step.
#pragma once

namespace app
{

// Uploads every ring's positions, then every ring's normals, to vboId, and one triangle
// strip over all segments to iboId. Prints the upload times when the pipe is complete.
void updateVbo();
// True when every entry point updateVbo calls was loaded with its extension group.
bool pipeBufferEntryPointsLoaded();

} // namespace app
