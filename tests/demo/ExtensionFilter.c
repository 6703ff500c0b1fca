/* Preloaded into the program: hides the extensions named in TUBESWEEP_HIDDEN_EXTENSIONS from
   glGetString(GL_EXTENSIONS), one at a time, where Mesa's own override takes others with it. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

typedef const GLubyte* (*GetString)(GLenum);

/* Whole names only: GL_ARB_fragment_program must not hide GL_ARB_fragment_program_shadow. */
static int isHidden(const char* name, size_t length, const char* hidden)
{
    while (*hidden != '\0')
    {
        const size_t hiddenLength = strcspn(hidden, " ");
        if (hiddenLength == length && strncmp(hidden, name, length) == 0)
        {
            return 1;
        }
        hidden += hiddenLength;
        hidden += strspn(hidden, " ");
    }
    return 0;
}

/* The names of all that are not hidden, one space apart; NULL when out of memory. */
static char* withoutHidden(const char* all, const char* hidden)
{
    char* kept = malloc(strlen(all) + 1);
    if (kept == NULL)
    {
        return NULL;
    }
    char* end = kept;
    for (const char* name = all + strspn(all, " "); *name != '\0';)
    {
        const size_t length = strcspn(name, " ");
        if (!isHidden(name, length, hidden))
        {
            if (end != kept)
            {
                *end++ = ' ';
            }
            memcpy(end, name, length);
            end += length;
        }
        name += length;
        name += strspn(name, " ");
    }
    *end = '\0';
    return kept;
}

const GLubyte* glGetString(GLenum name)
{
    /* Built once and kept: callers may hold on to the string for the life of the context. */
    static char* filtered;
    GetString next;
    /* POSIX's way to turn dlsym's object pointer into a function pointer. */
    *(void**)&next = dlsym(RTLD_NEXT, "glGetString");
    const GLubyte* original = next(name);
    const char* hidden = getenv("TUBESWEEP_HIDDEN_EXTENSIONS");
    if (name != GL_EXTENSIONS || original == NULL || hidden == NULL)
    {
        return original;
    }
    if (filtered == NULL)
    {
        filtered = withoutHidden((const char*)original, hidden);
    }
    return filtered != NULL ? (const GLubyte*)filtered : original;
}
