// Holds wine's desktop open for a whole test run: started by scripts/test-windows, with none of
// the tests' streams, so that the desktop process is the script's and never a test program's.
#include <stdio.h>
#include <windows.h>

int main(void)
{
    // The first call of a process starts the desktop process and waits until it is up; the
    // desktop then stays until its last user, this process, ends.
    if (GetDesktopWindow() == NULL)
    {
        fprintf(stderr, "no desktop window\n");
        return 1;
    }
    puts("desktop ready");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
