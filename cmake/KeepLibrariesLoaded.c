/* Linked into sanitized programs: a library never unloaded keeps its name in leak reports. */
int dlclose(void* handle);

/* C, not C++, so that this definition takes the C library's unmangled name. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
