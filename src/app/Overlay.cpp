// Draws the overlay text in window pixels, leaving the scene's matrices as they were.
#include "app/Overlay.h"

#include "app/AppState.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace app
{

void showInfo()
{
    glPushMatrix();
    glLoadIdentity();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, screenWidth, 0, screenHeight);

    const float white[] = {1, 1, 1, 1};
    drawString(infoText, infoX, infoY, white, font);

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawString(const char* str, int x, int y, const float color[4], void* bitmapFont)
{
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    // The colour first: the raster position latches the current colour.
    glColor4fv(color);
    glRasterPos2i(x, y);
    for (const char* c = str; *c != '\0'; ++c)
    {
        glutBitmapCharacter(bitmapFont, *c);
    }

    // Texturing is outside the pushed groups, so it is switched back on by hand.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPopAttrib();
}

} // namespace app
