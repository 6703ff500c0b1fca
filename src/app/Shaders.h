// The two GLSL programs: the flat one and the lit one the pipe is drawn with.
#pragma once

namespace app
{

// Compiles and links both programs, prints the GL's logs on failure, looks up the lit
// program's locations and sets its constant uniforms. True when both programs linked.
bool initGLSL();
// True when every entry point initGLSL calls was loaded with its extension group.
bool shaderEntryPointsLoaded();

} // namespace app
