/* The driver library's calls of __cxa_atexit, redirected here at its link (--wrap). The library is
   never unloaded (nodelete), so the destructors of its static objects would run only at the
   host's exit, while threads of the host or of the driver may still be inside the driver and use
   those objects. They are not registered: the objects stay to the end of the process, which gives
   their memory back. Handlers registered through atexit (no object) run as usual. */
#include <stddef.h>

extern void* __dso_handle __attribute__((visibility("hidden")));

int __real___cxa_atexit(void (*in_function)(void*), void* in_object, void* in_library);

int __wrap___cxa_atexit(void (*in_function)(void*), void* in_object, void* in_library)
{
    if ((NULL != in_object) && (in_library == &__dso_handle))
    {
        return 0;
    }
    return __real___cxa_atexit(in_function, in_object, in_library);
}
