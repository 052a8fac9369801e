/* Preloaded into a client: appends the file name of every dlopen call to the file that
   ORVEX_DLOPEN_LOG names, then opens it as asked. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

void* dlopen(const char* file, int mode)
{
    static void* (*real)(const char*, int) = NULL;
    const char* log = getenv("ORVEX_DLOPEN_LOG");
    if (!real)
    {
        *(void**)&real = dlsym(RTLD_NEXT, "dlopen");
    }
    if (log && file)
    {
        FILE* f = fopen(log, "a");
        if (f)
        {
            fprintf(f, "%s\n", file);
            fclose(f);
        }
    }
    return real(file, mode);
}
