/* Preloaded into the program: says on standard error when it deletes GL buffers without a context.
 */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* Buffer deletions are the GL calls the program makes at exit, after a window manager's close has
   taken the context away. GLVND would swallow them silently, so only a check of its own shows. */

typedef void (*DeleteBuffers)(GLsizei, const GLuint*);
typedef __GLXextFuncPtr (*GetProcAddress)(const GLubyte*);

static DeleteBuffers realDeleteBuffers;

static void checkedDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    if (glXGetCurrentContext() == NULL)
    {
        fprintf(stderr, "glDeleteBuffers called without a current GL context\n");
    }
    realDeleteBuffers(n, buffers);
}

static int isDeleteBuffers(const GLubyte* name)
{
    const char* text = (const char*)name;
    return strcmp(text, "glDeleteBuffers") == 0 || strcmp(text, "glDeleteBuffersARB") == 0;
}

static __GLXextFuncPtr lookUp(const char* lookUpName, const GLubyte* name)
{
    GetProcAddress next;
    /* POSIX's way to turn dlsym's object pointer into a function pointer. */
    *(void**)&next = dlsym(RTLD_NEXT, lookUpName);
    __GLXextFuncPtr found = next(name);
    if (found == NULL || !isDeleteBuffers(name))
    {
        return found;
    }
    realDeleteBuffers = (DeleteBuffers)found;
    return (__GLXextFuncPtr)checkedDeleteBuffers;
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name)
{
    return lookUp("glXGetProcAddressARB", name);
}

__GLXextFuncPtr glXGetProcAddress(const GLubyte* name)
{
    return lookUp("glXGetProcAddress", name);
}
