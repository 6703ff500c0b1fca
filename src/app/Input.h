// Keyboard and mouse: the camera follows drags, the keys pause, change the drawing and quit.
#pragma once

namespace app
{

// Escape quits, space pauses or resumes, D or d cycles fill, wireframe and points.
void keyboardCB(unsigned char key, int x, int y);
void mouseCB(int button, int state, int x, int y);
// Left drag turns the camera, right drag moves it nearer or farther.
void mouseMotionCB(int x, int y);
void mousePassiveMotionCB(int x, int y);

} // namespace app
