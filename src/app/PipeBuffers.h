// The pipe's vertex and index buffers, rebuilt on every animation step.
#pragma once

namespace app
{

void updateVbo();

} // namespace app
