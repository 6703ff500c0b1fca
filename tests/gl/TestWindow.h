// A freeglut window whose GL context stays current until it is closed again.
#pragma once

// Opens the window unless it is open already.
void openTestWindow();

// Destroys the window and lets go of the display, so the private Xvfb can end without freeglut
// taking the lost connection for a fatal error; does nothing when no window is open.
void closeTestWindow();
