// The start-up's questions to the GL: buffer objects, GLSL, explicit uniform locations.
#pragma once

namespace app
{

// Asks the extension registry, reports each answer on the console, creates the two buffer
// names and builds the shader programs where the context offers what they need.
void probeCapabilities();

} // namespace app
