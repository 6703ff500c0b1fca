// Draws the lit pipe from its buffers with the lit shader program.
#pragma once

namespace app
{

void drawPipe();

} // namespace app
